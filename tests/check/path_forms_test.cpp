// The check program's forms of a path, and the breaking of the verdict
// window's long words: pure routines, held to cases written out here.
#include "check/path_forms.h"
#include "check/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 16 spare characters take the longest prefix and the terminator: \\?\UNC in place of one
// backslash adds 6. The result becomes a string of its own before the buffer goes.
std::wstring Form(const std::wstring &path) {
    std::vector<WCHAR> out(path.size() + 16);
    return WideFunctionForm(path.c_str(), out.data());
}

std::wstring Shown(std::wstring path) {
    // ShownForm rewrites the characters in place and returns the new length. Resizing to that
    // length also drops the zero added here, which would otherwise count in the comparison.
    path.push_back(0);
    const unsigned length = ShownForm(&path[0]);
    path.resize(length);
    return path;
}

// A path of exactly `length` characters, in C:\ or in a shared folder.
std::wstring PathOf(unsigned length, const std::wstring &start = L"C:\\") {
    std::wstring path = start;
    while (path.size() < length)
        path += path.size() % 20 == 19 ? L'\\' : L'd';
    return path;
}

// CreateDirectory refuses a folder of 248 characters or more without the
// \\?\ form, every other function a path of 260: the form changes at 248.
TEST(PathForms, PlainBelow248AndTheLongFormFrom248To259AndBeyond) {
    for (unsigned length : {3u, 200u, 247u})
        EXPECT_EQ(Form(PathOf(length)), PathOf(length)) << length;
    for (unsigned length : {248u, 250u, 255u, 259u, 260u, 400u})
        EXPECT_EQ(Form(PathOf(length)), L"\\\\?\\" + PathOf(length)) << length;
}

TEST(PathForms, SharedFolderKeepsItsServerInTheLongForm) {
    const std::wstring unc = PathOf(252, L"\\\\serwer\\udzial\\");
    // substr(1) drops one of the two leading backslashes, so \\serwer becomes \\?\UNC\serwer.
    EXPECT_EQ(Form(unc), L"\\\\?\\UNC" + unc.substr(1));
    EXPECT_EQ(Form(PathOf(200, L"\\\\serwer\\udzial\\")), PathOf(200, L"\\\\serwer\\udzial\\"));
    // This path also begins with two backslashes and is longer than 248, yet it must not be taken
    // for a shared folder or given a second prefix.
    const std::wstring already = L"\\\\?\\" + PathOf(300);
    EXPECT_EQ(Form(already), already);
}

TEST(PathForms, ProgramPathsAsTheSystemsGiveThemAreShownWhole) {
    // The last case keeps its UNC, because there it names a folder and does not begin the path.
    const struct { const wchar_t *given, *shown; } cases[] = {
        {L"\\\\?\\UNC\\serwer\\udzial\\opakzb-1.0.0\\sprawdz.exe", L"\\\\serwer\\udzial\\opakzb-1.0.0\\sprawdz.exe"},
        {L"UNC\\serwer\\udzial\\opakzb-1.0.0\\sprawdz.exe", L"\\\\serwer\\udzial\\opakzb-1.0.0\\sprawdz.exe"},
        {L"\\\\?\\C:\\opakzb\\sprawdz.exe", L"C:\\opakzb\\sprawdz.exe"},
        {L"\\\\serwer\\udzial\\sprawdz.exe", L"\\\\serwer\\udzial\\sprawdz.exe"},
        {L"C:\\opakzb\\sprawdz.exe", L"C:\\opakzb\\sprawdz.exe"},
        {L"C:\\UNC\\sprawdz.exe", L"C:\\UNC\\sprawdz.exe"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(Shown(each.given), each.shown) << std::wstring(each.given).size();
}

std::string Broken(const std::string &text) {
    // Each break adds two characters: 100 letters cut twice need 104 and a terminator, within the
    // 208 given.
    std::vector<char> out(text.size() * 2 + 8);
    BreakLongWords(text.c_str(), out.data(), static_cast<unsigned>(out.size()));
    return out.data();
}

std::vector<std::string> Lines(const std::string &text) {
    // Text that ends in a line end yields an empty last line, which the index arithmetic of the
    // test below counts on.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

std::string WithoutLineEnds(const std::string &text) {
    std::string joined;
    for (char c : text)
        if (c != '\r' && c != '\n')
            joined += c;
    return joined;
}

// A path of 280 characters, of long folder names, as the window got it.
TEST(WindowText, LongPathIsBrokenAfterItsSeparatorsAndNothingIsLost) {
    std::string path = "C:\\";
    for (const char *name : {"Dokumenty uzytkownika bardzo dlugie", "Pobrane z internetu w grudniu roku",
                             "Wtyczki do programu sprzedazy VELTRA", "opakowania zbiorcze na wydruku faktury",
                             "kolejna wersja pakietu do sprawdzenia", "jeszcze jeden folder o dlugiej nazwie"})
        path += std::string(name) + "_" + "\\";
    for (char &c : path)
        if (c == ' ')
            c = '_';
    path += "sprawdz-raport.txt";
    ASSERT_GT(path.size(), 240u);
    const std::string text = "Raport zapisano w pliku:\r\n" + path + "\r\n";
    const std::string broken = Broken(text);
    EXPECT_EQ(WithoutLineEnds(broken), WithoutLineEnds(text));
    const auto lines = Lines(broken);
    for (size_t i = 1; i + 2 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), WindowWordWidth) << lines[i];
        EXPECT_EQ(lines[i].back(), '\\') << lines[i];
    }
    EXPECT_EQ(lines[lines.size() - 2], "sprawdz-raport.txt");
}

TEST(WindowText, WordWithoutSeparatorIsCutAtTheWidthAndShortTextStays) {
    const std::string word(100, 'x');
    EXPECT_EQ(Broken(word), std::string(40, 'x') + "\r\n" + std::string(40, 'x') + "\r\n" + std::string(20, 'x'));
    // The width binds words, not lines: the sentence has 56 characters but no word over 40, and
    // the path, at 28, stays whole despite its backslashes.
    const std::string text = "Wtyczka działa na tym komputerze: można ją zainstalować.\r\nC:\\opakzb\\sprawdz-raport.txt";
    EXPECT_EQ(Broken(text), text);
}

} // namespace
