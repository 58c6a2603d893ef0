// Every text the plug-in shows, and how each stands in a guide: turned from
// the Mazovia code page into UTF-8 and cut at its arguments, highlight marks
// and line breaks into pieces, each to be found as it is. The Markdown guide
// and its web page in the release package must both quote them all
// (user_guide_test.cpp).
#pragma once

#include "frame/compat_texts.h"
#include "frame/frame_texts.h"
#include "notice/notice_texts.h"
#include "print/print_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shown_texts {

// The eighteen Polish letters of the Mazovia upper half, in UTF-8.
inline const char *PolishLetter(unsigned char byte) {
    switch (byte) {
    case 0x8F: return "Ą"; case 0x86: return "ą";
    case 0x95: return "Ć"; case 0x8D: return "ć";
    case 0x90: return "Ę"; case 0x91: return "ę";
    case 0x9C: return "Ł"; case 0x92: return "ł";
    case 0xA5: return "Ń"; case 0xA4: return "ń";
    case 0xA3: return "Ó"; case 0xA2: return "ó";
    case 0x98: return "Ś"; case 0x9E: return "ś";
    case 0xA0: return "Ź"; case 0xA6: return "ź";
    case 0xA1: return "Ż"; case 0xA7: return "ż";
    default: return nullptr;
    }
}

// Runs of white space become one space; none at either end.
inline std::string Squeezed(const std::string &text) {
    std::string out;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (space) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The pieces of a text that stand in the guide as they are.
inline std::vector<std::string> Pieces(const char *text) {
    std::vector<std::string> pieces(1);
    for (const char *p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte == 0x01 || byte == 0x02 || byte == '\n') {
            pieces.emplace_back();
        } else if (byte == '%' && (p[1] == 's' || p[1] == 'd')) {
            pieces.emplace_back();
            ++p;
        } else if (byte >= 0x80) {
            const char *letter = PolishLetter(byte);
            pieces.back() += letter != nullptr ? letter : "<not a Polish letter>";
        } else {
            pieces.back() += *p;
        }
    }
    std::vector<std::string> kept;
    for (const std::string &piece : pieces)
        if (!Squeezed(piece).empty())
            kept.push_back(Squeezed(piece));
    return kept;
}

// Expects every piece of every shown text in the guide's text, squeezed.
inline void ExpectEveryShownText(const std::string &guide, const char *where) {
    const struct {
        const char *name;
        const char *text;
    } texts[] = {
        {"PluginTitle", frame_texts::PluginTitle},
        {"HostTooOld", frame_texts::HostTooOld},
        {"PluginTooOld", frame_texts::PluginTooOld},
        {"StopCaption", frame_texts::StopCaption},
        {"TableVersionMismatch", frame_texts::TableVersionMismatch},
        {"SalesTableDisplayName", frame_texts::SalesTableDisplayName},
        {"MissingEntryTemplate", frame_texts::MissingEntryTemplate},
        {"UnknownModule", frame_texts::UnknownModule},
        {"MissingEntryCaption", frame_texts::MissingEntryCaption},
        {"MissingEntrySystemCaption", frame_texts::MissingEntrySystemCaption},
        {"ErrorCaption", print_texts::ErrorCaption},
        {"AuxTableFailed", print_texts::AuxTableFailed},
        {"ItemTableFailed", print_texts::ItemTableFailed},
        {"AllocationFailed", print_texts::AllocationFailed},
        {"CleanupAuxTableFailed", print_texts::CleanupAuxTableFailed},
        {"QuantityPackHeader", print_texts::QuantityPackHeader},
        {"Installed", notice_texts::Installed},
        {"ExplanationCaption", notice_texts::ExplanationCaption},
        {"Explanation", notice_texts::Explanation},
        {"SettingSection", notice_texts::SettingSection},
        {"SettingKey", notice_texts::SettingKey},
        {"NotFound", compat_texts::NotFound},
        {"NotFoundCaption", compat_texts::NotFoundCaption},
        {"TelviModule", compat_texts::TelviModule},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        for (const std::string &piece : Pieces(t.text))
            EXPECT_NE(guide.find(piece), std::string::npos) << "not in " << where << ": \"" << piece << "\"";
    }
}

} // namespace shown_texts
