#pragma once

#include "workbench/config/ObjectMessage.h"

#include <string_view>

// The accept string of a device object ("AcceptStr") says what may be dropped on it: characters
// 1-2 are the accepted item kind, then come entries of three characters, each an accepted item
// number; a tail shorter than three characters is ignored. Kind and entries are integers in the
// strict form (leading blanks, optional sign, decimal digits or hexadecimal after "$", "x" or
// "0x", nothing after). "03001002" accepts the items 1 and 2 of kind 3.
//
// A string whose kind or any entry is not such a number is malformed and accepts nothing; so does
// an empty string.

// True when an item of this kind and number may be dropped.
bool AcceptStringAccepts(std::string_view acceptStr, int kind, int number);
// The kind-only form: any number of the right kind is accepted (the entries are not read).
bool AcceptStringAcceptsKind(std::string_view acceptStr, int kind);

// The rule on a drag message: Data becomes OM_ACCEPT when the string accepts (Data, Param);
// otherwise the message is left as it was.
void ApplyAcceptString(std::string_view acceptStr, ObjectMessage_T& message);

// The kind the string accepts (its first two characters as a number); 0 when they are no number.
int AcceptStringKind(std::string_view acceptStr);
