// The check program's SHA-256 against the standard's own examples, the
// block boundaries where padding goes wrong, and sha256sum's digests of real
// files (written at build time, see CMakeLists.txt).
#include "check/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Hex(const unsigned char digest[32]) {
    std::string text;
    char pair[3];
    for (int i = 0; i < 32; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Fed in pieces of `piece` bytes, so that pieces cross the block boundaries.
std::string DigestOf(const std::string &bytes, size_t piece) {
    Sha256 sha;
    Sha256Begin(&sha);
    for (size_t at = 0; at < bytes.size(); at += piece)
        Sha256Add(&sha, bytes.data() + at, static_cast<unsigned>(std::min(piece, bytes.size() - at)));
    unsigned char digest[32];
    Sha256End(&sha, digest);
    return Hex(digest);
}

struct Vector {
    const char *what;
    std::string bytes;
    const char *digest;
};

TEST(Sha256, MatchesTheStandardAndTheBlockBoundaries) {
    std::string all_bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            all_bytes += static_cast<char>(b);
    const Vector vectors[] = {
        // FIPS 180-2, appendix B
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // sha256sum's: nothing, and the lengths around the one where the
        // length field no longer fits the last block
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"55 x", std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {"56 x", std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {"63 x", std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
        {"64 x", std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {"65 x", std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
        {"every byte value", all_bytes, "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363"},
    };
    for (const Vector &vector : vectors)
        for (size_t piece : {size_t(1), size_t(63), size_t(997), size_t(1) << 20})
            EXPECT_EQ(DigestOf(vector.bytes, piece), vector.digest) << vector.what << ", pieces of " << piece;
}

// 512 MiB, 2^32 bits: the bit count's low half comes round to 0 and carries
// into the high one, which no file of the package is long enough to show.
// The digest computed apart, by both of
//   python3 -c "import hashlib; p = bytes(i % 251 for i in range(65536)); h = hashlib.sha256()
//               [h.update(p) for _ in range(8192)]; print(h.hexdigest())"
//   python3 -c "import sys; p = bytes(i % 251 for i in range(65536))
//               [sys.stdout.buffer.write(p) for _ in range(8192)]" | sha256sum
TEST(Sha256, CarriesTheBitCountPast32Bits) {
    static unsigned char piece[65536];
    for (unsigned i = 0; i < sizeof piece; ++i)
        piece[i] = static_cast<unsigned char>(i % 251);
    Sha256 sha;
    Sha256Begin(&sha);
    for (unsigned i = 0; i < 8192; ++i)
        Sha256Add(&sha, piece, sizeof piece);
    unsigned char digest[32];
    Sha256End(&sha, digest);
    EXPECT_EQ(Hex(digest), "c4017326828ac334e64a460c0dcc80ef3f382b0deba9235475e6e3318fd6bbf2");
}

TEST(Sha256, MatchesSha256sumOnBuiltFiles) {
    std::ifstream sums(BUILT_FILE_SUMS);
    ASSERT_TRUE(sums) << BUILT_FILE_SUMS;
    std::string line;
    int files = 0;
    while (std::getline(sums, line)) {
        ASSERT_GT(line.size(), 66u) << line;
        const std::string digest = line.substr(0, 64), name = line.substr(66);
        std::ifstream file(std::string(BUILD_ROOT) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        EXPECT_EQ(DigestOf(bytes.str(), 65536), digest) << name;
        ++files;
    }
    EXPECT_GE(files, 3);
}

} // namespace
