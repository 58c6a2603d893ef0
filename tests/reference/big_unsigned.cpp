/*
 * Schoolbook arithmetic on numbers of any size, with a 64-bit intermediate carrying what overflows
 * from one 32-bit limb to the next. Zero is the empty vector, and operations that can leave zero
 * limbs at the top end with Trim, because BitLength, Compare and the zero tests trust the limb
 * count. Decimal text goes in and out nine digits at a time, through MultiplyBy and Add one way
 * and DivideBy the other.
 */
#include "tests/reference/big_unsigned.h"

#include <algorithm>

BigUnsigned::BigUnsigned(uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<uint32_t>(value));
        value >>= 32;
    }
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

BigUnsigned BigUnsigned::FromDecimal(const std::string &digits) {
    BigUnsigned number;
    // Nine digits at a time: 10^9 fits a limb.
    size_t at = 0;
    while (at < digits.size()) {
        const size_t take = std::min<size_t>(9, digits.size() - at);
        uint32_t chunk = 0;
        uint32_t scale = 1;
        for (size_t i = 0; i < take; ++i) {
            chunk = chunk * 10 + static_cast<uint32_t>(digits[at + i] - '0');
            scale *= 10;
        }
        // The scale is 10 to the number of digits taken, so a short last chunk fits too:
        // "12345678901" becomes 123456789 × 100 + 1.
        number.MultiplyBy(scale).Add(chunk);
        at += take;
    }
    return number;
}

BigUnsigned BigUnsigned::PowerOf(uint32_t base, uint64_t exponent) {
    // As many factors at a time as fit a limb.
    uint32_t chunk = 1;
    uint64_t perChunk = 0;
    // A base of 0 or 1 would never leave this loop. Base 10 stops at 10^9 with perChunk 9, so
    // exponent 20 takes two chunks and two single factors.
    while (static_cast<uint64_t>(chunk) * base <= UINT32_MAX) {
        chunk *= base;
        ++perChunk;
    }
    BigUnsigned number(1);
    for (; exponent >= perChunk; exponent -= perChunk)
        number.MultiplyBy(chunk);
    for (; exponent > 0; --exponent)
        number.MultiplyBy(base);
    return number;
}

uint64_t BigUnsigned::BitLength() const {
    if (limbs_.empty())
        return 0;
    uint64_t bits = 32 * (limbs_.size() - 1);
    for (uint32_t top = limbs_.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

BigUnsigned &BigUnsigned::MultiplyBy(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t &limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
        carry += static_cast<uint64_t>(limb) * factor;
        limb = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<uint32_t>(carry));
    // A factor of 0 leaves only zero limbs, which must go for the number to count as zero.
    Trim();
    return *this;
}

BigUnsigned &BigUnsigned::Add(uint32_t addend) {
    uint64_t carry = addend;
    for (size_t i = 0; carry != 0; ++i) {
        if (i == limbs_.size())
            limbs_.push_back(0);
        carry += limbs_[i];
        limbs_[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return *this;
}

BigUnsigned &BigUnsigned::ShiftLeft(uint64_t bits) {
    // Zero must stay empty; the insertion below would give it zero limbs.
    if (limbs_.empty())
        return *this;
    const size_t whole = static_cast<size_t>(bits / 32);
    const unsigned part = static_cast<unsigned>(bits % 32);
    // With part 0 the carry would need a shift by 32, which is undefined for a 32-bit limb.
    if (part != 0) {
        uint32_t carry = 0;
        for (uint32_t &limb : limbs_) {
            const uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
    return *this;
}

BigUnsigned &BigUnsigned::ShiftRightOne() {
    for (size_t i = 0; i < limbs_.size(); ++i) {
        // Going upwards, the next limb is still unshifted when its lowest bit is taken.
        const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
        limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
    return *this;
}

BigUnsigned &BigUnsigned::Subtract(const BigUnsigned &other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        int64_t difference = static_cast<int64_t>(limbs_[i]) - borrow -
                             (i < other.limbs_.size() ? static_cast<int64_t>(other.limbs_[i]) : 0);
        // A negative difference is at least -2^32, so one borrowed 2^32 brings it back into a
        // limb's range.
        borrow = difference < 0 ? 1 : 0;
        limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    Trim();
    return *this;
}

BigUnsigned BigUnsigned::Times(uint64_t factor) const {
    BigUnsigned low = *this;
    low.MultiplyBy(static_cast<uint32_t>(factor));
    BigUnsigned high = *this;
    high.MultiplyBy(static_cast<uint32_t>(factor >> 32)).ShiftLeft(32);
    // low + high, limb by limb.
    BigUnsigned sum;
    // One limb more than the longer addend holds the last carry; Trim drops it if unused.
    sum.limbs_.resize(std::max(low.limbs_.size(), high.limbs_.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < sum.limbs_.size(); ++i) {
        carry += i < low.limbs_.size() ? low.limbs_[i] : 0;
        carry += i < high.limbs_.size() ? high.limbs_[i] : 0;
        sum.limbs_[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    sum.Trim();
    return sum;
}

uint32_t BigUnsigned::DivideBy(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
        remainder = (remainder << 32) | limbs_[i];
        // The remainder carried down is below the divisor, so the quotient fits a limb. The
        // divisor must not be 0.
        limbs_[i] = static_cast<uint32_t>(remainder / divisor);
        remainder %= divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
}

std::string BigUnsigned::ToDecimal() const {
    if (limbs_.empty())
        return "0";
    BigUnsigned rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
        uint32_t chunk = rest.DivideBy(1000000000);
        for (int i = 0; i < 9; ++i) {
            reversed += static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
    }
    // The last chunk is padded to nine digits: 1000000007 gives "700000000" then "100000000",
    // whose trailing zeros would become leading ones.
    while (reversed.size() > 1 && reversed.back() == '0')
        reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
}

int Compare(const BigUnsigned &a, const BigUnsigned &b) {
    // Without zero limbs at the top, more limbs means a larger number.
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}
