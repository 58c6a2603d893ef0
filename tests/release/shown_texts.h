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
#include "standin/mazovia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shown_texts {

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
        } else {
            pieces.back() += MazoviaToUtf8(std::string_view(p, 1)); // the one table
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
