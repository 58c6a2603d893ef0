// The host's records of a printout as the model test lays them out: its
// column records, each with a seed of its own, its documents, and the buffer
// a cell is rendered into. The driver lays them out for the plug-in, the
// comparison lays out again what a column record must hold.
#pragma once

#include "tests/model/model_texts.h"
#include "tests/model/print_sequence.h"
#include "tests/support/host_print_records.h"

#include <cstring>
#include <memory>
#include <vector>

namespace print_model {

using host_print_records::ColumnRecord;

inline constexpr int HeaderEntries = 16; // of the host's header array, which the checks cover

// Column record i's byte pattern.
inline uint8_t ColumnSeed(size_t index) { return static_cast<uint8_t>(index * 7); }

// The settings that 'which' names (bit 0 the column code, 1 the format flags,
// 2 the style, 3 the attributes) as the host sets them.
inline void SetColumnSettings(ColumnRecord &record, const ColumnSettings &settings, uint8_t which) {
    if (which & 1)
        record.setColumnCode(settings.columnCode);
    if (which & 2)
        record.setFormatFlags(settings.formatFlags);
    if (which & 4)
        record.setStyleCode(settings.styleCode);
    if (which & 8)
        record.setAttributeCode(settings.attributeCode);
}

inline std::unique_ptr<ColumnRecord> NewColumnRecord(size_t index, const ColumnSettings &settings) {
    auto record = std::make_unique<ColumnRecord>(ColumnSeed(index));
    SetColumnSettings(*record, settings, 15);
    return record;
}

struct DocumentRecord : host_print_records::DocumentLines {
    int32_t lineCount = 0;
    std::vector<uint8_t> image; // every line's bytes, as the host wrote them

    explicit DocumentRecord(const std::vector<LineData> &documentLines) : DocumentLines(documentLines.size()) {
        for (size_t i = 0; i < documentLines.size(); ++i)
            Set(i, documentLines[i].quantity, documentLines[i].low, documentLines[i].high);
        lineCount = static_cast<int32_t>(documentLines.size());
        image.assign(reinterpret_cast<const uint8_t *>(lines.data()),
                     reinterpret_cast<const uint8_t *>(lines.data() + lines.size()));
    }
    bool Unchanged() const {
        return lineCount == static_cast<int32_t>(lines.size()) &&
               (lines.empty() || std::memcmp(lines.data(), image.data(), image.size()) == 0);
    }
};

// A cell's buffer with guard bytes on both sides, all filled as the host
// fills it before a render.
struct CellBuffer {
    uint8_t before[64];
    char text[CellBufferBytes];
    uint8_t after[64];

    CellBuffer() {
        std::memset(this, 0xCC, sizeof *this);
        text[CellBufferBytes - 1] = '\0';
    }
};

} // namespace print_model
