// The shipped libraries: every record names a picture and what it makes, the pages come out as
// the palette expects, and the project's own library loaders build them without a message.

#include "data/authoring/DataFiles.h"
#include "data/authoring/Devices.h"
#include "data/authoring/Libraries.h"
#include "data/authoring/SymbolDefinitions.h"
#include "data/tests/ShippedDataFixture.h"
#include "workbench/config/PaletteControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

using datatest::SourceData;
using qdata::LibraryRecord;

bool Exists(const std::string& relative)
{
    return std::filesystem::exists(SourceData() / relative);
}

std::set<int> DrawnImages()
{
    const std::vector<int> numbers = qdata::ImageNumbers();
    return {numbers.begin(), numbers.end()};
}

// The page index a record's palette button goes to: its parent's number less one, parent 42 the
// sixth page.
int PageIndex(const LibraryRecord& r)
{
    return r.parentId == qdata::kIRDevicesRecord ? 5 : r.parentId - 1;
}

// What an item makes when it is dropped exists in the shipped data.
void ExpectItemTargetExists(const LibraryRecord& r)
{
    const std::string n = std::to_string(r.modueId);
    switch (r.typeId) {
        case qdata::kKindHost:
            EXPECT_TRUE(Exists("QuarvDB/Host" + n + ".hst")) << r.name;
            break;
        case qdata::kKindNetObject: {
            bool found = false;
            for (const qdata::DeviceDef& d : qdata::NetObjects()) {
                found = found || d.id == r.modueId;
            }
            EXPECT_TRUE(found) << r.name;
            break;
        }
        case 3:
            EXPECT_TRUE(Exists("LogicModules/Logic3" + n + ".CMX")) << r.name;
            break;
        case qdata::kKindCard:
            EXPECT_TRUE(Exists("InterModules/InterObject" + n + ".IMC")) << r.name;
            break;
        case qdata::kKindIRDevice: {
            bool found = false;
            for (const qdata::IRDeviceDef& d : qdata::IRDevices()) {
                found = found || (d.record == r.modueId && Exists(qdata::IRDevicePath(d)));
            }
            EXPECT_TRUE(found) << r.name;
            break;
        }
        case qdata::kKindSerialDevice:
        case qdata::kKindNetDevice:
            EXPECT_TRUE(Exists("LogicModules/Logic" + n + ".CMX")) << r.name;
            break;
        default:
            ADD_FAILURE() << r.name << " makes nothing that is shipped (TypeID " << r.typeId << ")";
    }
}

void ExpectWellFormedLibrary(const std::vector<LibraryRecord>& records)
{
    const std::set<int> images = DrawnImages();
    std::set<int> ids;
    std::set<std::string> names;
    int pages = 0;
    std::map<int, int> pageOfTopRecord;
    for (const LibraryRecord& r : records) {
        EXPECT_TRUE(ids.insert(r.id).second) << "record " << r.id << " twice";
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " twice: a palette drag finds the first";
        EXPECT_EQ(images.count(r.imageId), 1u) << r.name;
        EXPECT_EQ(images.count(r.selectedImageId), 1u) << r.name;
        if (r.parentId == 0) {
            pageOfTopRecord[r.id] = pages++;
            continue;
        }
        // The parent comes first in the file, and the button's page is the parent's page.
        const int parent = r.parentId == 6 ? qdata::kIRPageRecord : r.parentId;
        EXPECT_TRUE(ids.count(parent) == 1) << r.name << " stands before its parent";
        const int page = PageIndex(r);
        EXPECT_TRUE(page >= 0 && page < static_cast<int>(records.size())) << r.name;
        if (pageOfTopRecord.count(parent) != 0) {
            EXPECT_EQ(pageOfTopRecord[parent], page) << r.name << " would land on another page";
        }
        if (r.typeId != 0) {
            ExpectItemTargetExists(r);
        }
    }
    // The last record in file order has the highest number, so new records never reuse one.
    EXPECT_EQ(records.back().id, *ids.rbegin());
}

TEST(ShippedLibraries, DeviceLibraryRecordsNameShippedThings)
{
    ExpectWellFormedLibrary(qdata::DeviceLibrary());
}

TEST(ShippedLibraries, SymbolLibraryListsEveryProgramSymbolOnce)
{
    const std::vector<LibraryRecord> records = qdata::SymbolLibrary();
    ExpectWellFormedLibrary(records);
    std::multiset<int> listed;
    for (const LibraryRecord& r : records) {
        if (r.typeId == 3) {
            listed.insert(r.modueId);
        }
    }
    for (const qdata::SymbolDef& s : qdata::ProgramSymbols()) {
        EXPECT_EQ(listed.count(s.id), 1u) << s.caption;
    }
}

TEST(ShippedLibraries, InfraredItemsStandUnderTheRemovableCategory)
{
    // Imported devices are appended under record 42; the shipped ones stand there too, and record
    // 42 hangs under the sixth page's record 41.
    std::map<int, LibraryRecord> byId;
    for (const LibraryRecord& r : qdata::DeviceLibrary()) {
        byId[r.id] = r;
    }
    ASSERT_EQ(byId.count(qdata::kIRPageRecord), 1u);
    EXPECT_EQ(byId[qdata::kIRPageRecord].parentId, 0);
    ASSERT_EQ(byId.count(qdata::kIRDevicesRecord), 1u);
    EXPECT_EQ(byId[qdata::kIRDevicesRecord].parentId, 6);
    int items = 0;
    for (const auto& [id, r] : byId) {
        if (r.typeId == qdata::kKindIRDevice) {
            EXPECT_EQ(r.parentId, qdata::kIRDevicesRecord) << r.name;
            EXPECT_EQ(r.imageId, qdata::kCaptionImage) << r.name;
            ++items;
        }
    }
    EXPECT_EQ(items, static_cast<int>(qdata::IRDevices().size()));
}

class ShippedLibraryLoad : public datatest::ShippedDataTest {};

TEST_F(ShippedLibraryLoad, BothLibrariesBuildTheirPagesWithPictures)
{
    // Init (in SetUp) loaded both libraries and the infrared library without any message.
    struct Expected {
        TPaletteControl* palette;
        std::vector<LibraryRecord> records;
    };
    for (const Expected& e : {Expected{&Form().DevLibPageControl, qdata::DeviceLibrary()},
                              Expected{&Form().SymLibPageControl, qdata::SymbolLibrary()}}) {
        std::vector<std::string> pageNames;
        std::size_t buttons = 0;
        for (const LibraryRecord& r : e.records) {
            if (r.parentId == 0) {
                pageNames.push_back(r.name);
            } else {
                ++buttons;
            }
        }
        ASSERT_EQ(e.palette->PageCount(), static_cast<int>(pageNames.size()));
        std::size_t shown = 0;
        for (int p = 0; p < e.palette->PageCount(); ++p) {
            const TPalettePage* page = e.palette->Pages()[static_cast<std::size_t>(p)];
            EXPECT_EQ(page->Caption, pageNames[static_cast<std::size_t>(p)]);
            for (const auto& button : page->Box.Buttons) {
                ASSERT_NE(button->Picture, nullptr) << button->Caption;
                EXPECT_FALSE(button->Picture->isNull()) << button->Caption << ": " << button->PicturePath;
                ++shown;
            }
        }
        EXPECT_EQ(shown, buttons);
    }
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
