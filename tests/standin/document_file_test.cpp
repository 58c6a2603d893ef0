// The document reader and the code page conversions it rests on.
#include "standin/host_program/document_file.h"
#include "standin/mazovia.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Parse(const std::string &text, SalesDocument &document, std::string &error) {
    return ParseSalesDocument(text, "doc.txt", document, error);
}

TEST(MazoviaText, PolishLettersConvertBothWays) {
    const std::string utf8 = "Ilość/Opak. Błąd ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";
    const std::string mazovia =
        "Ilo\x9e\x8d/Opak. B\x92\x86" "d \x8f\x95\x90\x9c\xa5\xa3\x98\xa0\xa1 \x86\x8d\x91\x92\xa4\xa2\x9e\xa6\xa7";
    std::string converted;
    std::size_t bad = 0;
    ASSERT_TRUE(Utf8ToMazovia(utf8, converted, bad));
    EXPECT_EQ(converted, mazovia);
    EXPECT_EQ(MazoviaToUtf8(mazovia), utf8);
    // The upper half outside the Polish letters is code page 437's.
    EXPECT_EQ(MazoviaToUtf8("\x80\xb3\xe1\xfe"), "Ç│ß■");
}

TEST(MazoviaText, RejectsWhatMazoviaCannotHold) {
    std::string converted;
    std::size_t bad = 0;
    EXPECT_FALSE(Utf8ToMazovia("ok €", converted, bad)); // not in Mazovia
    EXPECT_EQ(bad, 3u);
    EXPECT_FALSE(Utf8ToMazovia("a\xC0\xAF", converted, bad)); // overlong '/'
    EXPECT_EQ(bad, 1u);
    EXPECT_FALSE(Utf8ToMazovia("\xC5", converted, bad)); // cut short
}

TEST(DocumentFile, ReadsEveryStatement) {
    const std::string text =
        "\xEF\xBB\xBF# comment\n"
        "title | Faktura nr 1/2024\r\n"
        "decimals | 2\n"
        "uwagi1_40x1 |  Dostawa: środa \n"
        "\n"
        "item | 1 | 101 | Woda 1,5 l | 6\n"
        "item | -3 | -7 | Mąka | \n"
        "line | 1 | 101 | 24\n"
        "line | -3 | -7 | 7,5\n"
        "line | 1 | 101 | 0.125\n"
        "line | 1 | 101 | -2,05\n"
        "line | 0 | 9 | 1 | Usługa\n";
    SalesDocument document;
    std::string error;
    ASSERT_TRUE(Parse(text, document, error)) << error;
    EXPECT_EQ(document.title, "Faktura nr 1/2024");
    EXPECT_EQ(document.quantityDecimals, 2);
    EXPECT_EQ(document.auxText, "Dostawa: \x9er" "oda");
    ASSERT_EQ(document.items.size(), 2u);
    EXPECT_EQ(document.items[0].tillShortName, "6");
    EXPECT_EQ(document.items[1].keyHigh, -3);
    EXPECT_EQ(document.items[1].name, "M\x86ka");
    EXPECT_EQ(document.items[1].tillShortName, "");
    ASSERT_EQ(document.lines.size(), 5u);
    const int32_t quantities[] = {24000, 7500, 125, -2050, 1000};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(document.lines[i].quantity, quantities[i]) << "line " << i;
    EXPECT_EQ(document.lines[4].keyHigh, 0);
    EXPECT_EQ(document.lines[4].keyLow, 9);
    EXPECT_EQ(document.lines[4].name, "Us\x92uga");
}

TEST(DocumentFile, MalformedFileNamesFileAndLine) {
    const std::string head = "title | T\n";
    const struct {
        const char *label;
        std::string text;
        const char *error;
    } cases[] = {
        {"unknown statement", head + "pozycja | 1 | 2 | 3\n", "doc.txt:2: unknown statement 'pozycja'"},
        {"missing field", head + "item | 1 | 2 | Woda\n", "doc.txt:2: expected 'item |"},
        {"key not a number", head + "item | 1 | x | Woda | 6\n", "doc.txt:2: key low 'x' is not a number"},
        {"key too large", head + "item | 40000 | 1 | Woda | 6\n", "doc.txt:2: key high '40000'"},
        {"item key high 0", head + "item | 0 | 1 | Woda | 6\n", "doc.txt:2: an item's key high must not be 0"},
        {"item twice", head + "item | 1 | 1 | A | 6\nitem | 1 | 1 | B | 6\n", "doc.txt:3: item 1/1 is declared twice"},
        {"undeclared item", head + "item | 1 | 1 | A | 6\n\nline | 1 | 2 | 5\n", "doc.txt:4: no item 1/2 is declared"},
        {"four decimals", head + "item | 1 | 1 | A | 6\nline | 1 | 1 | 1,2345\n", "doc.txt:3: quantity '1,2345'"},
        {"quantity word", head + "item | 1 | 1 | A | 6\nline | 1 | 1 | dużo\n", "doc.txt:3: quantity 'du"},
        {"quantity too large", head + "item | 1 | 1 | A | 6\nline | 1 | 1 | 2147484\n", "doc.txt:3: quantity '2147484' is too large"},
        {"line without item has no name", head + "line | 0 | 0 | 1\n", "doc.txt:2: expected 'line | 0 |"},
        {"name of 41 characters", head + "item | 1 | 1 | " + std::string(41, 'a') + " | 6\n", "doc.txt:2: the item name is longer than 40"},
        {"aux text of 41 characters", head + "uwagi1_40x1 | " + std::string(41, 'x') + "\n", "doc.txt:2: the uwagi1_40x1 text is longer than 40"},
        {"character outside Mazovia", head + "item | 1 | 1 | Cena € | 6\n", "doc.txt:2: the item name has a character"},
        {"invalid UTF-8", "title | Faktura \xff\n", "doc.txt:1: the title has a character"},
        {"second title", head + "title | U\n", "doc.txt:2: a second title"},
        {"decimals out of range", head + "decimals | 7\n", "doc.txt:2: decimals '7' is not 0 to 6"},
        {"no title", "decimals | 3\n\n", "doc.txt:2: the document has no title line"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        SalesDocument document;
        std::string error;
        EXPECT_FALSE(Parse(c.text, document, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(DocumentFile, UnreadableFileIsNamed) {
    SalesDocument document;
    std::string error;
    EXPECT_FALSE(ReadSalesDocument("no-such-document.txt", document, error));
    EXPECT_EQ(error, "no-such-document.txt: cannot be opened");
}

TEST(DocumentFile, ExampleInvoiceReads) {
    SalesDocument document;
    std::string error;
    ASSERT_TRUE(ReadSalesDocument(EXAMPLE_DOCUMENT, document, error)) << error;
    EXPECT_EQ(document.lines.size(), 12u);
}

} // namespace
