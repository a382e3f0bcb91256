#pragma once

// One function per reader of a file a user hands over. Each takes the bytes of such a file,
// runs the reader over them and checks what must hold for every input (FUZZ_CHECK). The fuzz
// targets call them with generated inputs, the regression tests with the inputs kept in
// fuzz/regressions/<name>/.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzharness {

// XML document: load, walk every element and attribute, print; a document that loads prints
// to a text that loads again and prints the same.
void XmlDocumentInput(const std::uint8_t* data, std::size_t size);

// Ini file: read, write one key, read again: every key read before is still there, the new one
// too.
void IniFileInput(const std::uint8_t* data, std::size_t size);

} // namespace fuzzharness
