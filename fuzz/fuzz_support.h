// What the fuzz targets share: taking fields from the fuzz input, buffers
// with guard bytes, and stopping on a broken property so that the fuzzer
// keeps the input.
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

// Fields read in order from the start of the input, little-endian; past its
// end they are zero. What is left over is the rest.
class InputReader {
public:
    InputReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    template <typename T> T Take() {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            if (at_ < size_)
                value |= uint64_t{data_[at_++]} << (8 * i);
        T field;
        std::memcpy(&field, &value, sizeof field);
        return field;
    }

    std::string Rest() {
        std::string rest(reinterpret_cast<const char *>(data_) + at_, size_ - at_);
        at_ = size_;
        return rest;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// Writes the fields in the same order, for building seed inputs.
class InputWriter {
public:
    template <typename T> InputWriter &Put(T field) {
        uint64_t value = 0;
        std::memcpy(&value, &field, sizeof field);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes_ += static_cast<char>((value >> (8 * i)) & 0xff);
        return *this;
    }
    InputWriter &PutText(const std::string &text) {
        bytes_ += text;
        return *this;
    }
    const std::string &Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A buffer handed to a routine as `size` bytes, with guard bytes behind it:
// ASan sees a write past the whole block, the guard check one past `size`.
class GuardedBuffer {
public:
    static constexpr size_t GuardBytes = 16;
    static constexpr char Fill = '\xa5';

    explicit GuardedBuffer(size_t size) : size_(size), block_(size + GuardBytes, Fill) {}
    char *data() { return size_ == 0 ? nullptr : block_.data(); }
    size_t size() const { return size_; }
    bool GuardsIntact() const {
        for (size_t i = size_; i < block_.size(); ++i)
            if (block_[i] != Fill)
                return false;
        return true;
    }

private:
    size_t size_;
    std::vector<char> block_;
};

inline uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double DoubleFromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::string Printable(const std::string &text, size_t limit = 200) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    if (text.size() > limit)
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

// A broken property: the message, then an abort that makes the fuzzer keep
// the input as a finding.
[[noreturn]] inline void Fail(const std::string &message) {
    std::fprintf(stderr, "PROPERTY BROKEN: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
