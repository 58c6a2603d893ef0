// Texts and names of the first-run notice, in the host's character set
// (Mazovia code page).
#pragma once

namespace notice_texts {

inline constexpr char SettingSection[] = "Opak.zb.";
inline constexpr char SettingKey[] = "Pytaj";
// Serves both directions: the read passes a cell's address for it, the write the flag's value.
inline constexpr char SettingFormat[] = "%d";

inline constexpr char Installed[] = "Zainstalowano wtyczk\x91: %s";

inline constexpr char ExplanationCaption[] = "uwaga";
// A hex escape swallows every hex digit after it, so the literal is split where c or d follows:
// joined, \x9e and "ci" would read as \x9ec, too large for a char.
inline constexpr char Explanation[] =
    "Podczas drukowania dokumentu sprzeda\xa7y wtyczka zmienia rubryke ilo\x9e\x8d. "
    "Zmiana polega na zmianie nagl\xa2wka \"Ilosc/Opak.\". W tre\x9e" "ci tej "
    "rubryki b\x91" "dzie ilo\x9e\x8d jednostek oraz ilo\x9e\x8d opakowa\xa4 "
    "zbiorczych. W rubryce 'nazwa skr. dla kasy' w magazynie nale\xa7y wpisa\x8d "
    "ile jednostek podstawowych jest w opakowaniu zbiorczym. Dodatkowo wtyczka "
    "sumuje ilo\x9e\x8d wszystkich opakowa\xa4 zbiorczych na dokumencie sprzeda\xa7y "
    "i zapisuje w polu uwagi1_40x1 w rekordzie 'Pomocnicze pola uwag, liczb "
    "i dat' (nale\xa7y to pole umie\x9e" "ci\x8d na wzorze wydruku!).";
// sizeof counts the terminator, hence the - 1; changing the text means changing this count.
static_assert(sizeof(Explanation) - 1 == 518, "the explanation's 518 characters");

} // namespace notice_texts
