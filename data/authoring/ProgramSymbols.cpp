// The program symbols: one definition per type code that the controller runs as a logic block.

#include "data/authoring/SymbolBuilders.h"

#include <algorithm>
#include <tuple>

namespace qdata {

namespace {

using namespace build;

// Builds the table of program symbols, which other code reads through ProgramSymbols. Four
// functions each make a family of definitions: three of them fill one common layout from a small
// table, and Others spells out the symbols whose entries differ. Build joins the families, marks
// each definition as a program symbol, derives its image number and sorts by id. The image number
// is this base plus the id, so the AND symbol, id 12, gets image 212; changing the base moves the
// image numbers of the whole table.
constexpr int kProgramImageBase = 200;

// The symbols here differ only in id, texts and signal types, so the loop gives them one and the
// same layout. A symbol that needs a second output or a parameter does not fit and belongs in
// Others.
std::vector<SymbolDef> Gates()
{
    // One output, any number of inputs.
    struct Gate {
        int id;
        const char* caption;
        const char* hint;
        int inputSignal;
        int outputSignal;
    };
    // The two signal columns are separate because some symbols turn one type into another: 110 and
    // 113 take levels and give a digital result, 133 compares serial texts and gives a digital
    // result, while 114 and 115 stay with levels. As an example of the hints, three inputs on is
    // an odd number, so XOR is on and XNOR is off.
    const Gate gates[] = {
        {12, "AND", "Output on while every input is on", kDigital, kDigital},
        {14, "OR", "Output on while any input is on", kDigital, kDigital},
        {32, "NAND", "Output off while every input is on", kDigital, kDigital},
        {33, "NOR", "Output off while any input is on", kDigital, kDigital},
        {35, "XOR", "Output on while an odd number of inputs is on", kDigital, kDigital},
        {36, "XNOR", "Output on while an even number of inputs is on", kDigital, kDigital},
        {37, "Buffer", "Passes the input on after one program cycle", kDigital, kDigital},
        {38, "Majority", "Output on while more than half of the inputs are on", kDigital, kDigital},
        {41, "Any Change", "Pulses the output when any input changes", kDigital, kDigital},
        {42, "All Off", "Output on while every input is off", kDigital, kDigital},
        {110, "Level Above Zero", "Output on while any level input is above zero", kAnalog, kDigital},
        {113, "Level Compare", "Output on while the first level is above the others", kAnalog, kDigital},
        {114, "Highest Level", "Outputs the highest of the levels", kAnalog, kAnalog},
        {115, "Lowest Level", "Outputs the lowest of the levels", kAnalog, kAnalog},
        {133, "Text Equal", "Output on while every serial input holds the same text", kSerial, kDigital},
    };
    std::vector<SymbolDef> symbols;
    for (const Gate& g : gates) {
        symbols.push_back(
            Symbol(g.id, g.caption, g.hint, {Many(0, "In", g.inputSignal, 16, 1)}, {One(0, "Out", g.outputSignal)}));
    }
    return symbols;
}

// The selectors share one layout. "All Off" and "Any On" hold number 0 on their sides, so "Select"
// and "Out" both start at 1 and run in step. Moving one of them without the other would shift the
// inputs against the outputs.
std::vector<SymbolDef> Selectors()
{
    // Entry x routes output x + 1; input x asks for the entries up to output x.
    struct Selector {
        int id;
        const char* caption;
        const char* hint;
    };
    const Selector selectors[] = {
        {39, "Interlock", "Turns one output on and every other output of the group off"},
        {99, "Toggle Interlock", "Like the interlock, but a second press turns the output off again"},
        {107, "Step Selector", "Steps through the outputs one at a time"},
        {108, "Priority Selector", "Turns on the output of the lowest input that is on"},
        {131, "Momentary Interlock", "Holds one output on while its input is on"},
    };
    std::vector<SymbolDef> symbols;
    for (const Selector& s : selectors) {
        symbols.push_back(Symbol(s.id, s.caption, s.hint,
                                 {One(0, "All Off", kDigital), Many(1, "Select", kDigital, 32, 0)},
                                 {One(0, "Any On", kDigital), Many(1, "Out", kDigital, 32, 0)}));
    }
    return symbols;
}

// The timers share an input, a reset, an output and one time for the whole symbol. Timers with
// more outputs or with a time per step, such as 80, 82 and 141, are therefore in Others.
std::vector<SymbolDef> Timers()
{
    struct Timer {
        int id;
        const char* caption;
        const char* hint;
    };
    const Timer timers[] = {
        {83, "Delay On", "Turns the output on when the input has been on for the time"},
        {85, "Delay Off", "Turns the output off when the input has been off for the time"},
        {86, "Pulse", "Gives an output pulse of the time when the input turns on"},
        {97, "Flasher", "Flashes the output with the time on and off while the input is on"},
        {104, "Watchdog", "Turns the output on when the input has not changed for the time"},
    };
    std::vector<SymbolDef> symbols;
    for (const Timer& t : timers) {
        symbols.push_back(Symbol(t.id, t.caption, t.hint, {One(0, "In", kDigital), One(1, "Reset", kDigital)},
                                 {One(0, "Out", kDigital)}, {Seconds("Time", "1")}));
    }
    return symbols;
}

// The order of the calls here has no effect on the result, because Build sorts by id afterwards.
// What counts is that an id is not used twice, here or in the other families. Within one side,
// entries are numbered from 0, single ones first and a repeated one last; the reply table, id 129,
// is the one that leaves a gap.
std::vector<SymbolDef> Others()
{
    std::vector<SymbolDef> s;
    s.push_back(Symbol(2, "System Start", "Outputs on once the controller has started its program",
                       {One(0, "Enable", kDigital)}, {One(0, "Started", kDigital), One(1, "Running", kDigital)}));
    s.push_back(Symbol(8, "Signal Splitter", "Copies one signal to many outputs", {One(0, "In", kDigital)},
                       {Many(0, "Out", kDigital, 32, 2)}));
    s.push_back(Symbol(9, "Status Lamp", "Shows digital signals on the controller's front panel",
                       {Many(0, "Lamp", kDigital, 8, 1)}, {}));
    s.push_back(Symbol(10, "Level Meter", "Shows levels on the controller's front panel",
                       {Many(0, "Level", kAnalog, 8, 1)}, {}));
    s.push_back(Symbol(11, "Text Monitor", "Shows serial texts in the controller's monitor",
                       {Many(0, "Text", kSerial, 8, 1)}, {}));
    s.push_back(Symbol(13, "Event Log", "Writes every change of its inputs to the controller's log",
                       {Many(0, "Event", kAnyType, 16, 1)}, {}));
    s.push_back(Symbol(24, "Signal Repeater", "Passes its signals on to every target at once",
                       {Many(0, "In", kDigital, 16, 0)}, {Many(0, "Out", kDigital, 16, 0)}));
    s.push_back(Symbol(26, "Power-Up Values", "Sets its outputs once when the controller powers up",
                       {Many(0, "Value", kDigital, 16, 0)}, {Many(0, "Out", kDigital, 16, 0)}));
    s.push_back(Symbol(27, "Power-Down Values", "Sets its outputs once before the controller powers down",
                       {Many(0, "Value", kDigital, 16, 0)}, {Many(0, "Out", kDigital, 16, 0)}));
    s.push_back(
        Symbol(34, "NOT", "Output on while the input is off", {One(0, "In", kDigital)}, {One(0, "Out", kDigital)}));
    s.push_back(Symbol(40, "Sequencer", "Turns its outputs on one after another, one per step",
                       {One(0, "Reset", kDigital), Many(1, "Step", kDigital, 32, 1)},
                       {One(0, "Done", kDigital), Many(1, "Out", kDigital, 32, 2)}));
    // Two symbols with equal entries share one call. The tuples in the braces must have exactly
    // the same type, here a number and two texts, or the list does not compile. Changing an entry
    // below changes both symbols, 48 and 112.
    for (const auto& [id, caption, hint] :
         {std::tuple{48, "Preset Recall", "Recalls one of the presets; Store saves the current one"},
          std::tuple{112, "Preset Store", "Stores into the selected preset"}}) {
        s.push_back(Symbol(id, caption, hint,
                           {One(0, "Store", kDigital), One(1, "Clear", kDigital), Many(2, "Preset", kDigital, 32, 0)},
                           {One(0, "Busy", kDigital), One(1, "Stored", kDigital), Many(2, "Preset", kDigital, 32, 0)}));
    }
    s.push_back(Symbol(49, "Set-Reset Latch", "Set turns the output on, Reset turns it off",
                       {One(0, "Set", kDigital), One(1, "Reset", kDigital)},
                       {One(0, "Out", kDigital), One(1, "Not Out", kDigital)}));
    // The same entries as the latch above except for the first input: here a single input turns
    // the output over, where the latch has one input for on and one for off.
    s.push_back(Symbol(50, "Toggle", "Each press turns the output over",
                       {One(0, "Toggle", kDigital), One(1, "Reset", kDigital)},
                       {One(0, "Out", kDigital), One(1, "Not Out", kDigital)}));
    // This symbol and the next have the same signals and numbers and differ in their names, so a
    // change to the entries of one does not reach the other.
    s.push_back(Symbol(51, "Edge Detect", "Pulses Rising when the input turns on, Falling when it turns off",
                       {One(0, "In", kDigital)}, {One(0, "Rising", kDigital), One(1, "Falling", kDigital)}));
    s.push_back(Symbol(52, "Change Detect", "Pulses On and Off when the input changes", {One(0, "In", kDigital)},
                       {One(0, "On", kDigital), One(1, "Off", kDigital)}));
    // One call for 53 and 54, which differ in id and texts alone. "Select" and "Out" both come
    // after two single entries and start at 2, so their numbers run side by side.
    for (const auto& [id, caption, hint] :
         {std::tuple{53, "Multi-Way Switch", "Up and Down move one on-output along the row"},
          std::tuple{54, "Multi-Way Switch With Memory", "A multi-way switch that keeps its place over a restart"}}) {
        s.push_back(Symbol(
            id, caption, hint, {One(0, "Up", kDigital), One(1, "Down", kDigital), Many(2, "Select", kDigital, 32, 0)},
            {One(0, "Position", kAnalog), One(1, "Changed", kDigital), Many(2, "Out", kDigital, 32, 0)}));
    }
    // The limits and the value are passed as text, not as numbers, as for the other parameters in
    // this table.
    s.push_back(
        Symbol(55, "Level Memory", "Holds a level; Up and Down change it by the step",
               {One(0, "Set", kAnalog), One(1, "Up", kDigital), One(2, "Down", kDigital), One(3, "Reset", kDigital)},
               {One(0, "Level", kAnalog)}, {Whole("Step", "1", "100", "5")}));
    // The two ramps have the same three inputs and three outputs, and no parameter holds a limit
    // here, although the second one's hint speaks of them.
    for (const auto& [id, caption, hint] :
         {std::tuple{64, "Ramp", "Raises or lowers the level while Up or Down is on"},
          std::tuple{65, "Ramp With Limits", "A ramp that stops at its lowest and highest level"}}) {
        s.push_back(Symbol(id, caption, hint,
                           {One(0, "Up", kDigital), One(1, "Down", kDigital), One(2, "Stop", kDigital)},
                           {One(0, "Level", kAnalog), One(1, "At Top", kDigital), One(2, "At Bottom", kDigital)}));
    }
    // The time hangs on the "Step" entry, so it belongs to a step and not to the symbol. The step
    // timer, id 82, does the opposite: its one interval sits on the symbol and holds for all of
    // its steps.
    s.push_back(Symbol(80, "Timed Sequence", "Runs its steps one after another, each for its own time",
                       {One(0, "Start", kDigital), One(1, "Stop", kDigital)},
                       {One(0, "Running", kDigital), One(1, "Done", kDigital),
                        Many(2, "Step", kDigital, 32, 2, {Seconds("Time", "1")})}));
    // One delay serves the whole symbol, and both sides have the same number and size, which lets
    // an input be matched with the output of the same number.
    s.push_back(Symbol(81, "Delay", "Repeats every input on its output after the time",
                       {Many(0, "In", kDigital, 16, 0)}, {Many(0, "Out", kDigital, 16, 0)}, {Seconds("Delay", "1")}));
    s.push_back(Symbol(82, "Step Timer", "Steps through its outputs at the interval while Start is on",
                       {One(0, "Start", kDigital)}, {One(0, "Running", kDigital), Many(1, "Step", kDigital, 32, 2)},
                       {Seconds("Interval", "2")}));
    s.push_back(Symbol(84, "One-Shot", "Gives a single pulse of the time, however long the input stays on",
                       {One(0, "Trigger", kDigital)}, {One(0, "Out", kDigital)}, {Seconds("Time", "0.5")}));
    {
        // Both parameters are made beforehand to keep the call readable. They end up in different
        // places: the date goes to the "On Date" output alone, while the time goes to the symbol
        // and so holds for the other outputs too.
        ParameterDef date = Param(kDate, "Date", "", "", "", "26/01/01", false);
        ParameterDef time = Param(kTime, "Time", "", "", "", "08:00", false);
        s.push_back(
            Symbol(87, "Date and Time", "Pulses its outputs at the time of day, on the date or as the period says",
                   {One(0, "Enable", kDigital)},
                   {One(0, "Every Minute", kDigital), One(1, "Daily", kDigital), One(2, "Weekly", kDigital),
                    One(3, "Monthly", kDigital), One(4, "Yearly", kDigital), One(5, "On Date", kDigital, {date})},
                   {time}));
    }
    // Two kinds of parameter in one symbol: the level belongs to a channel, so channels can
    // differ, and the fade time belongs to the symbol, so they share it.
    s.push_back(Symbol(96, "Scene Fader", "Fades every channel to its level over the time",
                       {One(0, "Recall", kDigital)}, {Many(0, "Channel", kAnalog, 32, 2, {Percent("Level", "50")})},
                       {Seconds("Fade Time", "2")}));
    // The two groups have equal entries, and what they do with a signal is told only by the id and
    // the hint. Both sides start at 0 with the same size, so input and output pair up by number.
    for (const auto& [id, caption, hint] :
         {std::tuple{98, "Pass-Through Group", "Passes each input on to its own output"},
          std::tuple{102, "Inverter Group", "Turns each output off while its input is on"}}) {
        s.push_back(Symbol(id, caption, hint, {Many(0, "In", kDigital, 32, 0)}, {Many(0, "Out", kDigital, 32, 0)}));
    }
    // With a single output the level can sit on the symbol. In the next symbol, id 101, it moves
    // to the channel entry, because there each channel has its own.
    s.push_back(Symbol(100, "Level Set", "Sends the level to its output when Set turns on", {One(0, "Set", kDigital)},
                       {One(0, "Level", kAnalog)}, {Percent("Level", "75")}));
    s.push_back(Symbol(101, "Level Presets", "Recall sends each channel its level",
                       {One(0, "Recall", kDigital), One(1, "Off", kDigital)},
                       {Many(0, "Channel", kAnalog, 32, 2, {Percent("Level", "100")})}));
    s.push_back(Symbol(103, "Partial Levels", "Recall sends a level to the channels that have one and leaves the rest",
                       {One(0, "Recall", kDigital)},
                       {Many(0, "Channel", kAnalog, 32, 2, {Percent("Level", "", true)})}));
    // At gives the parameters their numbers 0, 1 and 2. The symbols in this table that carry more
    // than one parameter of their own number them this way; a single parameter goes without.
    for (const auto& [id, caption, hint] :
         {std::tuple{105, "Counter", "Counts from Start to End in steps of Step"},
          std::tuple{106, "Up-Down Counter", "Counts up and down between Start and End"}}) {
        s.push_back(Symbol(id, caption, hint, {One(0, "Count", kDigital), One(1, "Reset", kDigital)},
                           {One(0, "Value", kAnalog), One(1, "At End", kDigital)},
                           {At(Whole("Start", "0", "65535", "0"), 0), At(Whole("End", "0", "65535", "10"), 1),
                            At(Whole("Step", "1", "65535", "1"), 2)}));
    }
    // The list of step values hangs on the "Level" output, not on the symbol, which is what the
    // hint means by the values of the Steps output. The value lists 139 and 140 hang theirs on the
    // "Next" input instead.
    s.push_back(
        Symbol(109, "Level Steps", "Steps the level through the values of the Steps output",
               {One(0, "Up", kDigital), One(1, "Down", kDigital)},
               {One(0, "Up Limit", kDigital), One(1, "Down Limit", kDigital),
                One(2, "Level", kAnalog, {Expandable(Param(kInteger, "Step", "", "0", "100", "", true), 16)})}));
    s.push_back(Symbol(111, "Output Group", "Turns every output on together when the input turns on",
                       {One(0, "In", kDigital)}, {Many(0, "Out", kDigital, 32, 2)}));
    s.push_back(Symbol(116, "Note", "A note in the program; the controller skips it", {One(0, "Any", kAnyType)}, {}));
    // The double backslash keeps the escape as two characters, a backslash and an n, in the stored
    // text. With a single one the compiler would put a real line break into the parameter.
    s.push_back(Symbol(128, "Send Text", "Sends the command text on its output when Send turns on",
                       {One(0, "Send", kDigital)}, {One(0, "Text", kSerial)},
                       {Command("Command", "PWR ON\\n", false)}));
    // "Reply" is numbered from 16 and not from 1, the next free number on its side. "Send" starts
    // at 2 with a size of 14, and 2 + 14 = 16, so the two command lists do not share a number. A
    // change to either start or to the 14 has to keep them apart.
    s.push_back(Symbol(129, "Serial Command Table",
                       "Sends each input's command and turns outputs on for matching replies",
                       {One(0, "Receive", kSerial), One(1, "Enable", kDigital),
                        Many(2, "Send", kDigital, 14, 1, {Command("Command", "")})},
                       {One(0, "Transmit", kSerial), Many(16, "Reply", kDigital, 16, 2, {Command("Reply", "")})},
                       {Command("Terminator", "\\n")}));
    // The byte is written as an escape in text form, again with a double backslash, so four
    // characters are stored and not the byte itself. It holds number 0 and the repeat count number
    // 1.
    s.push_back(Symbol(130, "Send Byte", "Sends one byte a number of times on every output", {One(0, "Send", kDigital)},
                       {Many(0, "Out", kSerial, 8, 2)},
                       {At(Command("Byte", "\\x02", false), 0), At(Whole("Repeat", "1", "65535", "1"), 1)}));
    // The values use the second form named in the hint: 0010h is 16 and 0020h is 32 in decimal.
    // They are command texts and not whole numbers, because a number field could not hold the h.
    // Four hex digits reach FFFFh, or 65535, the whole 16-bit range.
    s.push_back(Symbol(132, "Address Pair", "Two 16-bit values, in decimal or as four hex digits and h",
                       {One(0, "Enable", kDigital)}, {One(0, "Out", kDigital)},
                       {At(Command("First", "0010h", false), 0), At(Command("Second", "0020h", false), 1)}));
    // The same signals as the latch, id 49, with one parameter more: the state the output starts
    // in, 0 or 1.
    s.push_back(Symbol(134, "Flip-Flop", "Set and Reset; the output starts in the initial state",
                       {One(0, "Set", kDigital), One(1, "Reset", kDigital)},
                       {One(0, "Out", kDigital), One(1, "Not Out", kDigital)},
                       {Whole("Initial State", "0", "1", "0")}));
    s.push_back(Symbol(135, "Build Text", "Sends the text when any input turns on", {Many(0, "Send", kDigital, 16, 1)},
                       {One(0, "Text", kSerial)}, {Command("Text", "HELLO")}));
    s.push_back(Symbol(136, "Text Match", "Turns its outputs on when the received text matches",
                       {One(0, "Receive", kSerial)}, {Many(0, "Match", kDigital, 16, 2)}, {Command("Text", "OK")}));
    // 32768 is half of 65536, so the starting value lies in the middle of the 16-bit range.
    s.push_back(Symbol(137, "Level Constant", "Sends the value on its output when Send turns on",
                       {One(0, "Send", kDigital)}, {One(0, "Value", kAnalog)},
                       {Whole("Value", "0", "65535", "32768")}));
    // The start source runs from 0 to 31, which is 32 places counted from 0, the size given to
    // "Source". The two have to change together, or the parameter could name an input that does
    // not exist.
    s.push_back(Symbol(138, "Level Selector", "Passes on the level of the selected input",
                       {Many(0, "Source", kAnalog, 32, 1)}, {One(0, "Level", kAnalog)},
                       {Whole("Start Source", "0", "31", "0")}));
    s.push_back(
        Symbol(139, "Value List", "Sends the values one after another",
               {One(0, "Next", kDigital, {Expandable(Param(kInteger, "Value", "", "0", "65535", "", true), 16)})},
               {One(0, "Value", kAnalog)}));
    s.push_back(Symbol(140, "Text List", "Sends the texts of the first input one after another",
                       {One(0, "Next", kDigital, {Expandable(Command("Text", ""), 16)}), One(1, "Reset", kDigital)},
                       {One(0, "Text", kSerial)}, {Param(kInteger, "Start", "", "0", "65535", "", true)}));
    s.push_back(Symbol(141, "Run Timer", "Runs for the time; Running while it runs, Done at its end",
                       {One(0, "Start", kDigital), One(1, "Stop", kDigital)},
                       {One(0, "Running", kDigital), One(1, "Done", kDigital)}, {Seconds("Time", "2.5")}));
    // The command sits on the input, so one symbol can send as many different texts as it has
    // inputs. Send Text, id 128, has one command on the symbol instead.
    s.push_back(Symbol(160, "Command Sender", "Sends each input's command text on the output",
                       {Many(0, "Send", kDigital, 16, 1, {Command("Command", "")})}, {One(0, "Text", kSerial)}));
    // The highest id in the table, so its image, 200 + 300 = 500, is the highest image number the
    // program symbols use.
    s.push_back(Symbol(300, "Level Preset Inputs", "Sends the level of the input that turns on",
                       {Many(0, "Preset", kDigital, 16, 1, {Percent("Level", "", true)})}, {One(0, "Level", kAnalog)}));
    return s;
}

// Expects ids that are unique across the four families, and nothing here checks that. Two symbols
// with one id would share an image number and stand in no fixed order after the sort.
std::vector<SymbolDef> Build()
{
    std::vector<SymbolDef> all = Gates();
    // The braces hold copies of the three lists for the length of the loop, so the references to
    // them stay valid. The elements of such a list are const, which is why they are copied into
    // the result and not moved.
    for (const auto& family : {Selectors(), Timers(), Others()}) {
        all.insert(all.end(), family.begin(), family.end());
    }
    for (SymbolDef& s : all) {
        // Set here for all families at once, so the functions above need not do it and a new
        // symbol cannot miss it. The image number replaces whatever the definition held before.
        s.program = true;
        s.imageId = kProgramImageBase + s.id;
    }
    // Mixes the families by id: 2, 8, 9, 10 and 11 come from Others, 12 from Gates, then 13 from
    // Others again. The sort does not keep equal elements in order, which does no harm while the
    // ids are unique.
    std::sort(all.begin(), all.end(), [](const SymbolDef& a, const SymbolDef& b) { return a.id < b.id; });
    return all;
}

}  // namespace

// The table is built on the first call and then shared, so later calls cost nothing and the
// reference stays valid until the program ends. The language makes this first build happen once
// even if two threads call at the same time.
const std::vector<SymbolDef>& ProgramSymbols()
{
    static const std::vector<SymbolDef> symbols = Build();
    return symbols;
}

}  // namespace qdata
