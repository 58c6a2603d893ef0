// The real plug-in in the stand-in host: the driver sets the host up as a
// sequence says, applies each step to the plug-in as the host or the user
// would, and reports what the host holds afterwards.
#pragma once

#include "tests/model/model_records.h"
#include "tests/model/print_sequence.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PluginUnderTest;

namespace print_model {

struct ShownDialog {
    int32_t kind;
    std::string caption;
    int32_t style;
    std::string text;
};

// What the host holds after a step, and what the step's call into the
// plug-in (if any) did.
struct Observed {
    std::vector<std::string> hostFaults; // the host's own checks, the x87 mode's after each call included
    std::vector<ShownDialog> dialogs;
    std::string fieldText;
    int32_t liveBlocks = 0;
    std::vector<const ColumnRecord *> columns;
    std::vector<const char *> headers;     // the header array's entries now
    std::vector<const char *> headerImage; // as the host last set them
    bool documentsUnchanged = true;
    int16_t keyHigh = 0, keyLow = 0;
    bool quantityFormatUnchanged = true;
    std::string tableWritten; // "" or which table object was written, and where

    int32_t removedBytes = 0; // argument bytes the call removed
    int32_t answer = 0;
    int32_t ownCallbackCalls = 0;      // an event's calls of table 45's own callback
    uint32_t sent[11] = {};            // an event's arguments
    uint32_t received[11] = {};        // as the own callback got them, when it was called
    std::unique_ptr<CellBuffer> cell;  // a render's buffer after the call
};

class PluginDriver {
public:
    PluginDriver();
    ~PluginDriver();
    PluginDriver(const PluginDriver &) = delete;
    PluginDriver &operator=(const PluginDriver &) = delete;

    // Sets the host up for the sequence, loads and registers the plug-in and
    // puts the sequence's x87 mode on the host's calls; "" or what failed.
    std::string Start(const Sequence &sequence);
    Observed Apply(const Step &step);

private:
    int32_t RaiseEvent(int32_t event, const DocumentRecord *document, uint32_t column, Observed &observed);
    void Render(const Step &step, Observed &observed);
    void NewColumn(const ColumnSettings &settings);
    void ImageHeaders();
    void Observe(Observed &observed);

    std::unique_ptr<PluginUnderTest> plugin_;
    std::vector<std::unique_ptr<ColumnRecord>> columns_;
    std::vector<std::unique_ptr<DocumentRecord>> documents_;
    const char **headers_ = nullptr;
    std::vector<const char *> headerImage_;
    uint8_t *quantityFormat_ = nullptr;
    std::vector<uint8_t> formatImage_;
    std::vector<std::vector<uint8_t>> tableImages_;
    Step armed_; // the last FailCall step, as the host's count of the calls stands now
};

} // namespace print_model
