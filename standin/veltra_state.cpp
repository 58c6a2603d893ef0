#include "standin/veltra_state.h"

#include "standin/call_failures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin {

Host host;

namespace {

// Built at load, right after host itself, so that the host is whole before
// anyone calls into it.
const struct HostAtLoad {
    HostAtLoad() { ResetHost(); }
} hostAtLoad;

void InitTable(TableObject &table, uint8_t seed, int16_t version, void *record) {
    FillOwnBytes(&table, sizeof table, seed);
    table.version = version;
    table.recordBuffer = static_cast<uint8_t *>(record);
    table.callback = &OwnTableEvent;
}

} // namespace

void ResetHost() {
    host = Host();
    ResetCallFailures();
    StandinFpuCallMode = 0;
    host.hostFlags = StandinDefaultHostFlags;
    host.buildDateCode = DateCodeOf(StandinDefaultBuildDate);
    host.eventResult = StandinDefaultEventResult;
    host.systemFunctions["MessageBoxA"] = reinterpret_cast<void *>(&StandinMessageBox);

    InitTable(host.salesTable, 45, StandinDefaultSalesTableVersion, host.salesRecord);
    InitTable(host.itemTable, 49, 112, &host.itemBuffer);
    InitTable(host.auxTable, 62, 37, &host.auxBuffer);
    FillOwnBytes(host.salesRecord, sizeof host.salesRecord, 0x45);

    // No item is loaded yet: the buffer holds leftovers with empty texts.
    FillOwnBytes(&host.itemBuffer, sizeof host.itemBuffer, 0x49);
    host.itemBuffer.name[0] = '\0';
    host.itemBuffer.tillShortName[0] = '\0';
    host.itemEdit.lastFilled = Snapshot(&host.itemBuffer, sizeof host.itemBuffer);

    FillOwnBytes(&host.auxStored, sizeof host.auxStored, 0x62);
    host.auxStored.uwagi1_40x1[0] = '\0';
    std::memcpy(host.auxStored.uwagi2_40x1, StandinSecondAuxFieldText, sizeof StandinSecondAuxFieldText);
    // Until ReadRecord the buffer holds some other record.
    FillOwnBytes(&host.auxBuffer, sizeof host.auxBuffer, 0x26);
    host.auxEdit.lastFilled = Snapshot(&host.auxBuffer, sizeof host.auxBuffer);

    host.itemKey = {StandinDefaultItemKeyLow, ItemKeyGuard, StandinDefaultItemKeyHigh, ItemKeyGuard};

    host.headerArrays.emplace_back();
    for (std::size_t i = 0; i < sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0]; ++i)
        host.headerArrays.back()[i] = StandinHeaderTexts[i];
    host.headers = host.headerArrays.back().data();
    FillOwnBytes(&host.quantityFormat, sizeof host.quantityFormat, 0x32);
    host.quantityFormat.quantityDecimals = 3;
}

void RebuildHeaderArray() {
    host.replacedHeaderArrays.push_back(Snapshot(host.headers, HeaderCount * sizeof *host.headers));
    host.headerArrays.emplace_back();
    for (std::size_t i = 0; i < sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0]; ++i) {
        host.headerTexts.emplace_back(StandinHeaderTexts[i]);
        host.headerArrays.back()[i] = host.headerTexts.back().c_str();
    }
    host.headers = host.headerArrays.back().data();
}

void GuardHostRecords() {
    if (!Recording())
        return; // a quiet host keeps no copies to compare with
    if (!CheckUnchanged("the stock item buffer", &host.itemBuffer, host.itemEdit.lastFilled))
        host.itemEdit.lastFilled = Snapshot(&host.itemBuffer, sizeof host.itemBuffer);
    // uwagi1_40x1 while its edit is open, and not one byte past it.
    const std::size_t fieldEnd = offsetof(AuxiliaryRecord, uwagi1_40x1) + sizeof host.auxBuffer.uwagi1_40x1;
    if (!CheckUnchanged("table 62's record buffer", &host.auxBuffer, host.auxEdit.lastFilled,
                        {{offsetof(AuxiliaryRecord, uwagi1_40x1), host.auxEdit.editOpen ? fieldEnd : 0u}}))
        host.auxEdit.lastFilled = Snapshot(&host.auxBuffer, sizeof host.auxBuffer);
    if (host.itemKey.guardAfterLow != ItemKeyGuard || host.itemKey.guardAfterHigh != ItemKeyGuard) {
        Fault("damaged: the item key cells' neighbours (a write wider than 16 bits)");
        host.itemKey.guardAfterLow = host.itemKey.guardAfterHigh = ItemKeyGuard;
    }
    for (std::size_t i = 0; i < host.replacedHeaderArrays.size(); ++i)
        if (!CheckUnchanged("a header array the host has replaced", host.headerArrays[i].data(),
                            host.replacedHeaderArrays[i]))
            host.replacedHeaderArrays[i] = Snapshot(host.headerArrays[i].data(), HeaderCount * sizeof(const char *));
}

int32_t CallPlugin(const void *function, const uint32_t *arguments, int32_t count, int32_t *bytesRemoved) {
    const int32_t result = CallStdcallChecked(function, arguments, count, bytesRemoved);
    GuardHostRecords();
    return result;
}

void CheckHostRecords() {
    GuardHostRecords();
    for (const TableEditState *edit : {&host.salesEdit, &host.itemEdit, &host.auxEdit})
        if (edit->editOpen)
            Fault("an edit was left open");
}

void LogCall(std::string entry) { host.calls.push_back(std::move(entry)); }

void Fault(std::string what) { host.faults.push_back(std::move(what)); }

std::vector<uint8_t> Snapshot(const void *object, std::size_t size) {
    const auto *bytes = static_cast<const uint8_t *>(object);
    return std::vector<uint8_t>(bytes, bytes + size);
}

bool CheckUnchanged(const char *name, const void *object, const std::vector<uint8_t> &expected,
                    std::initializer_list<std::pair<std::size_t, std::size_t>> writable) {
    const auto *bytes = static_cast<const uint8_t *>(object);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        bool mayChange = false;
        for (const auto &range : writable)
            mayChange = mayChange || (i >= range.first && i < range.second);
        if (!mayChange && bytes[i] != expected[i]) {
            Fault(std::string("damaged: ") + name + " at +" + std::to_string(i));
            return false;
        }
    }
    return true;
}

std::string NumberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strtod(text, nullptr) != value)
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string HexText(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

int32_t RunDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                  int32_t defaultAnswer) {
    DialogRecord record{kind, caption ? caption : "", text ? text : "", style, flag, defaultAnswer, 0};
    auto queue = host.answers.find(kind);
    if (queue != host.answers.end() && !queue->second.empty()) {
        record.answer = queue->second.front();
        queue->second.pop_front();
        record.scripted = 1;
    }
    host.dialogs.push_back(std::move(record));
    DialogRecord &stored = host.dialogs.back();
    if (host.observer != nullptr) {
        StandinDialog view{stored.kind, stored.caption.c_str(), stored.text.c_str(), stored.style,
                           stored.flag, stored.answer, stored.scripted};
        host.observer(&view);
        stored.answer = view.answer;
    }
    return stored.answer;
}

int32_t TableNumberOf(const void *table) {
    if (table == &host.salesTable)
        return StandinSalesTable;
    if (table == &host.itemTable)
        return StandinStockItemTable;
    if (table == &host.auxTable)
        return StandinAuxiliaryTable;
    return 0;
}

uint32_t DateCodeOf(const char *date) {
    static constexpr char Months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr || std::strlen(date) != 11 || date[3] != ' ' || date[6] != ' ')
        return 0;
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(date, Months + 3 * m, 3) == 0)
            month = m + 1;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The day is two characters: "22", " 2" or "02".
    if (month == 0 || !(digit(date[4]) || date[4] == ' ') || !digit(date[5]))
        return 0;
    const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    for (int i = 7; i < 11; ++i)
        if (!digit(date[i]))
            return 0;
    const int year = std::atoi(date + 7);
    if (day < 1 || day > 31 || year < 1)
        return 0;
    return (static_cast<uint32_t>(year) << 9) | (static_cast<uint32_t>(month) << 5) | static_cast<uint32_t>(day);
}

std::string FormatQuantity(int32_t thousandths, int decimals) {
    const bool negative = thousandths < 0;
    long long magnitude = negative ? -static_cast<long long>(thousandths) : thousandths;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    if (decimals < 3) {
        long long divisor = 1;
        for (int i = decimals; i < 3; ++i)
            divisor *= 10;
        magnitude = (magnitude + divisor / 2) / divisor;
    } else {
        for (int i = 3; i < decimals; ++i)
            magnitude *= 10;
    }
    std::string text = negative && magnitude != 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % scale);
        text += ',' + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

} // namespace standin
