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

// Single-instance hand-over record (524 bytes a second copy sends): decoded, encoded and
// decoded again to the same path and flag.
void HandOverRecordInput(const std::uint8_t* data, std::size_t size);

// The programs of the page designer and its player, and the other two, read with the program
// state each needs (made once per process; message boxes answered without a window):

// Wispel's "Project.xml": read, written, read and written again: the two writes are equal.
void WispelProjectInput(const std::uint8_t* data, std::size_t size);

// Tobrel's project load: a "Project.xml" read into the player's project, every page's
// controls listed.
void TobrelProjectInput(const std::uint8_t* data, std::size_t size);

// "Tobrel.ini": the settings read, saved and read again to the same settings.
void TobrelIniInput(const std::uint8_t* data, std::size_t size);

// "Wispel.ini": the start-up values and the transfer settings read; the transfer address
// written and read back with the other settings unchanged.
void WispelIniInput(const std::uint8_t* data, std::size_t size);

// The panel's reply datagram: only exactly three bytes 01 05|06 00 are a reply.
void PanelReplyInput(const std::uint8_t* data, std::size_t size);

// The answer of "adb devices": the device text found lies inside the answer.
void AdbDevicesInput(const std::uint8_t* data, std::size_t size);

// Gorvath's infrared device file (".cir"): read, saved, read and saved again: the two saves are
// equal.
void IRDeviceInput(const std::uint8_t* data, std::size_t size);

// A chunk received from the learner: classified, and a learned-code frame summed.
void LearnerChunkInput(const std::uint8_t* data, std::size_t size);

// Seldrun's received text: decoded in one batch and in batches of the size the first byte
// gives: the same text when the bytes hold no zero.
void SeldrunTextInput(const std::uint8_t* data, std::size_t size);

// Seldrun's stored link settings record: taken or replaced by the default; what is taken is
// stored and taken again the same.
void SeldrunRecordInput(const std::uint8_t* data, std::size_t size);

// "Seldrun.ini": the settings read as the monitor reads them, written back as it writes them,
// and read again to the same values.
void SeldrunIniInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzharness
