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

// The workbench's readers run with the shipped data (copied once per process into a temporary
// folder; FUZZ_DATA_DIR names where it lies when it is not beside the program):

// Project file, opened through the project manager; a project that opens can be saved.
void ProjectOpenInput(const std::uint8_t* data, std::size_t size);

// Symbol definition (".CMX"): made into a symbol, which is then copied whole.
void SymbolDefinitionInput(const std::uint8_t* data, std::size_t size);

// Library tree file (the device or symbol library), loaded into a tree and its palette.
void LibraryTreeInput(const std::uint8_t* data, std::size_t size);

// Infrared device file (".cir"), imported into fresh copies of the libraries.
void IRImportInput(const std::uint8_t* data, std::size_t size);

} // namespace fuzzharness
