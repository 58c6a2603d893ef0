// The auxiliary field uwagi1_40x1 while a document prints: the plug-in writes
// the document's package total into it, and puts the field's own text back
// when printing ends, unless the user or the host has written it since.
#pragma once

// Saves the field's text unless it still holds the plug-in's total (printing
// began again before it ended, or an end could not take it out: that total
// must not become the text put back), then writes the total in its place.
// The total is read from memory as bits: the FPU never loads it in the host's
// mode, where a subnormal would leave the denormal flag behind.
void WriteAuxTotal(char *field, const double &total);

// Puts the saved text back into table 62's field when it still holds the
// plug-in's total; when the table does not open, tells the user and keeps
// the total outstanding for a later end, as it does when the record read
// back still holds the total. Nothing to do without a total.
void PutBackAuxText();
