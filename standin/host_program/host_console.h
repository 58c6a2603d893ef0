// The host executable's terminal: UTF-8 text out, one line in. A console gets
// the text as UTF-16, since Wine's console would read bytes in its own code
// page; a pipe or a file gets the UTF-8 bytes unchanged.
#pragma once

#include <string>

void WriteOut(const std::string &utf8);
void WriteError(const std::string &utf8);
bool InputIsTerminal();
// Reads one line from the terminal, without its line end; false at its end.
bool ReadInputLine(std::string &utf8);
