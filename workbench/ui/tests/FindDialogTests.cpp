// The find window, the commented-out list, the signal list and the routing view.

#include "ProgramViewTestFixture.h"

#include "workbench/config/CBase.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/AboutForm.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/CommentOutForm.h"
#include "workbench/ui/DialogSupport.h"
#include "workbench/ui/FindInProgramForm.h"
#include "workbench/ui/ShowRoutForm.h"
#include "workbench/ui/SignListForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>

namespace uitest {
namespace {

// The four inputs take positions 0 to 3 and the output starts at 4, so tests reach the output as
// Outputs[4] and the first input as Inputs[0]. With MaxCount 4 the inputs are listed with a
// number, the first as "In1".
constexpr const char* kOrDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"16\" Caption=\"OR\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" MaxCount=\"4\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"4\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";
// Neither field has a MaxCount, so the input is listed under its bare base string, "Start". Input
// and output both start at position 0, since inputs and outputs are indexed separately.
constexpr const char* kTimerDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"17\" Caption=\"Timer\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"Start\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Done\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// A device object: only its address matters to the lists.
class FakeDevice : public CBase_T {};

// Adds an OR (ID 16) and a Timer (ID 17) to the modules that the program view tests can create.
// The find, commented-out list, signal list and routing tests all build their programs from these.
class FindDialogTest : public ProgramViewTest {
protected:
    void SetUp() override
    {
        ProgramViewTest::SetUp();
        // Both definitions must be on disk before a test adds a symbol of that ID: "16" belongs to
        // Logic316.CMX and "17" to Logic317.CMX.
        folder.WriteFile("LogicModules/Logic316.CMX", kOrDefinition);
        folder.WriteFile("LogicModules/Logic317.CMX", kTimerDefinition);
    }

    // [AND "Door", OR "", Timer "", AND "Door2"]
    std::vector<CLogicModule_T*> DoorProgram()
    {
        // The order of the Add calls is the order of the search, and it gives the symbols the
        // numbers 1 to 4. Tests rely on both, for example when they search for "3".
        std::vector<CLogicModule_T*> symbols{Add("12"), Add("16"), Add("17"), Add("12")};
        symbols[0]->SetName("Door");
        symbols[3]->SetName("Door2");
        return symbols;
    }
};

// m_nNext is the index at which Find Next resumes, one past the last match. With matches at 0 and
// 3 of four symbols it goes 1, 4, then 0 when nothing is left, then 1 again. "Door2" is a hit for
// "Door" because part of a name is enough.
TEST_F(FindDialogTest, FindAndFindNextWalkTheProjectListAndWrap)
{
    const std::vector<CLogicModule_T*> symbols = DoorProgram();
    TFindInProgramForm find(form.get());
    EXPECT_EQ(find.windowTitle().toStdString(), "Find In Program");
    find.lblFindStr->setText(QStringLiteral("Door"));

    find.btnFindClick();
    EXPECT_EQ(form->SelectedProgramNode(), symbols[0]->TreeNode);
    // A match is not just selected in the tree; its detail form is opened too.
    EXPECT_NE(symbols[0]->DetailForm, nullptr);
    EXPECT_EQ(find.m_nNext, 1);

    find.btnFindNextClick();
    EXPECT_EQ(form->SelectedProgramNode(), symbols[3]->TreeNode);
    EXPECT_EQ(find.m_nNext, 4);

    // The answer has to be queued before the search that raises the box. This search starts at
    // index 4, past the last symbol, so it reports no match and sets the index back to 0 instead
    // of wrapping by itself.
    boxes.Answer(platform::ui::IdOk);
    find.btnFindNextClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "No Symbol is found!");
    EXPECT_EQ(find.m_nNext, 0);

    // No answer is queued here: starting from 0 again, the search finds the first "Door" without a
    // message.
    find.btnFindNextClick();
    EXPECT_EQ(form->SelectedProgramNode(), symbols[0]->TreeNode);
    EXPECT_EQ(find.m_nNext, 1);

    // Typing starts Find Next from the top again.
    find.lblFindStr->setText(QStringLiteral("Timer"));
    EXPECT_EQ(find.m_nNext, 0);
}

TEST_F(FindDialogTest, WhereToFindDecidesWhatMatches)
{
    const std::vector<CLogicModule_T*> symbols = DoorProgram();
    TFindInProgramForm find(form.get());
    // "3" is only in the number of the third symbol; "OR" in a caption; both boxes off: nothing.
    find.ckbName->setChecked(false);
    // With the name box off, captions and names are left out, so the hit can come just from the
    // number 3 of the Timer.
    find.lblFindStr->setText(QStringLiteral("3"));
    find.btnFindClick();
    EXPECT_EQ(form->SelectedProgramNode(), symbols[2]->TreeNode);

    find.ckbName->setChecked(true);
    find.ckbNumber->setChecked(false);
    // The first symbol's name, "Door", ends in "or" and stands before the OR. A search that
    // ignored both the blanks and the case of letters would stop there, so this also pins down how
    // the text is compared.
    find.lblFindStr->setText(QStringLiteral(" OR "));
    find.btnFindClick();
    EXPECT_EQ(form->SelectedProgramNode(), symbols[1]->TreeNode);

    // The number box is still off from the step above, so now there is nowhere left to look and
    // the same text finds nothing.
    find.ckbName->setChecked(false);
    boxes.Answer(platform::ui::IdOk);
    find.btnFindClick();
    EXPECT_EQ(boxes.Calls().back().text, "No Symbol is found!");
}

TEST_F(FindDialogTest, EmptyTextAndNoProject)
{
    TFindInProgramForm find(form.get());
    // Text made of blanks counts as empty. Find and Find Next each report it, which is why two
    // answers are queued.
    find.lblFindStr->setText(QStringLiteral("  "));
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    find.btnFindClick();
    find.btnFindNextClick();
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "The Find String is null !");
    EXPECT_EQ(boxes.Calls()[1].text, "The Find String is null !");

    // Without a project neither Find nor Find Next does anything (no message either).
    delete g_pProject;
    // The global pointer must be cleared after the delete, because the form and the find window
    // would otherwise still see a project that no longer exists.
    g_pProject = nullptr;
    find.lblFindStr->setText(QStringLiteral("Door"));
    // This must come after setText, since typing resets the index to 0. The value 2 is a marker:
    // if it is still there after both calls, neither of them began a search.
    find.m_nNext = 2;
    find.btnFindClick();
    find.btnFindNextClick();
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(find.m_nNext, 2);
}

TEST_F(FindDialogTest, CommentedOutListNumbersDeviceSymbolsFirstAndUncomments)
{
    auto [group1, row1] = AddGroup("1:Hall", logicNode, logicRow);
    auto [group2, row2] = AddGroup("2:Stage", logicNode, logicRow);
    Add("12", group1, row1);
    CLogicModule_T* timer = Add("17", group2, row2);
    CLogicModule_T* gate = Add("12");
    gate->SetName("Lamp");
    // Numbers the tree from the top: the groups take 1 and 2 and the ungrouped gate takes 3.
    // Inside a group the count starts again, so the Timer, first in group 2, becomes 2.1.
    form->RenumberProgramItems(0);
    ASSERT_EQ(GetNodeNumber(timer->TreeNode), "2.1");

    // A device symbol of port 2 in slot 3.
    FakeDevice device;
    // The port is built by hand instead of with Add, because it has to belong to a device and hang
    // below a slot node. Its label already carries the "//" mark, so IsComment is set directly to
    // match.
    CLogicModule_T* port = g_pProject->CreateLogicModule("16");
    ASSERT_NE(port, nullptr);
    platform::ui::TreeNode* slot = form->ProViewTree.AddChild(nullptr, "3:Slot Card");
    port->OwnerDevice = &device;
    port->TreeNode = form->ProViewTree.AddChild(slot, "//Port 2 : Serial");
    port->IsComment = true;
    g_pProject->AddDeviceModule(port);

    timer->SetCommentOut(true);
    gate->SetCommentOut(true);
    TCommentOutForm list(form.get());
    EXPECT_EQ(list.windowTitle().toStdString(), "The following symbols has been commented out");
    ASSERT_EQ(list.lsvSymbols->topLevelItemCount(), 3);
    const auto row = [&list](int i) {
        const QTreeWidgetItem* item = list.lsvSymbols->topLevelItem(i);
        return std::vector<std::string>{item->text(0).toStdString(), item->text(1).toStdString()};
    };
    // The number is put together from two labels: "3" is the part of "3:Slot Card" before the
    // colon, and "Port 2 " is the part of "//Port 2 : Serial" between the mark and the colon, with
    // its trailing blank kept. The port comes first although it was added last.
    EXPECT_EQ(row(0), (std::vector<std::string>{"3.Port 2 ", "OR"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2.1", "Timer"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"3", "AND : Lamp"}));
    EXPECT_EQ(list.lsvSymbols->topLevelItem(1)->data(0, kImageIndexRole).toInt(), timer->TreeNode->ImageIndex());

    // Selects the Timer and the gate but not the port, to show that the button leaves unselected
    // rows commented out and that the list is refilled with what remains.
    list.lsvSymbols->topLevelItem(1)->setSelected(true);
    list.lsvSymbols->topLevelItem(2)->setSelected(true);
    list.BtnUnComClick();
    EXPECT_FALSE(timer->IsComment);
    EXPECT_FALSE(gate->IsComment);
    EXPECT_TRUE(port->IsComment);
    ASSERT_EQ(list.lsvSymbols->topLevelItemCount(), 1);
    EXPECT_EQ(row(0)[0], "3.Port 2 ");

    list.BtnUnComAllClick();
    EXPECT_FALSE(port->IsComment);
    EXPECT_EQ(list.lsvSymbols->topLevelItemCount(), 0);
    // The test deletes the port itself, so it first takes it out of the project, which would
    // otherwise hold a pointer to a deleted symbol. The link to the device, a local of this test,
    // is cut as well.
    g_pProject->RemoveDeviceModule(port);
    port->OwnerDevice = nullptr;
    delete port;
}

// Tests of the signal list and the routing view. Signals come into being by giving a field a name;
// fields given the same name share one signal.
class SignalListTest : public FindDialogTest {
protected:
    // Twelve signals: Sig01..Sig12; the even ones analog, the rest digital.
    void MakeSignals()
    {
        for (int i = 1; i <= 12; ++i) {
            const bool analog = i % 2 == 0;
            CLogicModule_T* symbol = Add(analog ? "13" : "12");
            // The zero keeps the order of the text equal to the order of the numbers; without it
            // "Sig10" would sort before "Sig2". So signal n stands in row n - 1, which the row
            // numbers in the tests depend on.
            const std::string name = (i < 10 ? "Sig0" : "Sig") + std::to_string(i);
            ApplySignalName(symbol, symbol->Outputs[0], name);
        }
    }
};

TEST_F(SignalListTest, ListsSortedWithTypeImagesAndCount)
{
    MakeSignals();
    TSignListForm list(form.get());
    EXPECT_EQ(list.windowTitle().toStdString(), "Signal List");
    EXPECT_EQ(list.lblTotal->text().toStdString(), "Total Signals:12");
    ASSERT_EQ(list.lsvSignals->count(), 12);
    EXPECT_EQ(list.lsvSignals->item(0)->text().toStdString(), "Sig01");
    EXPECT_EQ(list.lsvSignals->item(11)->text().toStdString(), "Sig12");
    // Row 0 is the digital Sig01 and row 1 the analog Sig02. MakeSignals creates no other types,
    // so the images for types 2 and 3 are asked of TypeImage directly.
    EXPECT_EQ(list.lsvSignals->item(0)->data(kImageIndexRole).toInt(), 30);
    EXPECT_EQ(list.lsvSignals->item(1)->data(kImageIndexRole).toInt(), 22);
    EXPECT_EQ(TSignListForm::TypeImage(2), 35);
    EXPECT_EQ(TSignListForm::TypeImage(3), 36);
}

TEST_F(SignalListTest, FindSkipsUntickedTypesAndWrapsAfterNoMatch)
{
    MakeSignals();
    TSignListForm list(form.get());
    list.ckbDigital->setChecked(false);
    list.edtCaption->setText(QStringLiteral("Sig0"));
    list.btnFindFirstClick();
    EXPECT_EQ(list.m_nFound, 1);  // Sig02, the first analog one
    EXPECT_EQ(list.lsvSignals->currentRow(), 1);
    EXPECT_EQ(list.lsvSignals->count(), 12);  // the digital ones are still listed

    // Rows 3, 5 and 7 are Sig04, Sig06 and Sig08. Sig09 in row 8 has the text but is digital, and
    // Sig10 in row 9 is analog but does not contain "Sig0".
    for (int expected : {3, 5, 7}) {
        list.btnFindNextClick();
        EXPECT_EQ(list.m_nFound, expected);
    }
    boxes.Answer(platform::ui::IdOk);
    list.btnFindNextClick();  // nothing after Sig08 in "Sig0.."
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Found 0 Signals!");
    // After a miss the position is the row count, one past the last row 11, unlike the find
    // window, which goes back to 0. The next search then begins at the top and finds row 1 again.
    EXPECT_EQ(list.m_nFound, 12);
    list.btnFindNextClick();
    EXPECT_EQ(list.m_nFound, 1);

    boxes.Answer(platform::ui::IdOk);
    list.edtCaption->clear();
    list.btnFindFirstClick();
    EXPECT_EQ(boxes.Calls().back().text, "Pelease input the search signal or words!");
}

TEST_F(SignalListTest, RoutingViewListsDriversAndTargets)
{
    // Two drivers and three targets of "Hall".
    CLogicModule_T* a = Add("12");
    CLogicModule_T* b = Add("16");
    b->SetName("Gate");
    CLogicModule_T* c = Add("17");
    ApplySignalName(a, a->Outputs[0], "Hall");
    // The OR's output is at index 4, after its four inputs. As the name is already in use, this
    // field joins the existing signal as a second driver.
    ApplySignalName(b, b->Outputs[4], "Hall");
    ApplySignalName(a, a->Inputs[0], "Hall");
    ApplySignalName(b, b->Inputs[0], "Hall");
    ApplySignalName(c, c->Inputs[0], "Hall");
    CSignal_T* hall = g_pProject->FindSignal("Hall");
    ASSERT_EQ(hall->Drivers.size(), 2u);
    ASSERT_EQ(hall->Targets.size(), 3u);

    // The second argument is the field the view is opened for. Its row, the OR's "In1", carries
    // image 5, while the row of another field has -1.
    TShowRoutForm view(form.get(), b->Inputs[0], hall);
    EXPECT_EQ(view.windowTitle().toStdString(), "Signal: Hall");
    ASSERT_EQ(view.DrivingListView->topLevelItemCount(), 2);
    ASSERT_EQ(view.SignalListView->topLevelItemCount(), 3);
    const auto row = [](QTreeWidget* list, int i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        return std::vector<std::string>{item->text(0).toStdString(), item->text(1).toStdString(),
                                        item->text(2).toStdString()};
    };
    EXPECT_EQ(row(view.DrivingListView, 0), (std::vector<std::string>{"1", "AND", "Out"}));
    EXPECT_EQ(row(view.DrivingListView, 1), (std::vector<std::string>{"2", "OR : Gate", "Out"}));
    EXPECT_EQ(row(view.SignalListView, 0), (std::vector<std::string>{"1", "AND", "In"}));
    EXPECT_EQ(row(view.SignalListView, 1), (std::vector<std::string>{"2", "OR : Gate", "In1"}));
    EXPECT_EQ(row(view.SignalListView, 2), (std::vector<std::string>{"3", "Timer", "Start"}));
    EXPECT_EQ(view.SignalListView->topLevelItem(1)->data(0, kImageIndexRole).toInt(), 5);
    EXPECT_EQ(view.SignalListView->topLevelItem(0)->data(0, kImageIndexRole).toInt(), -1);

    // Without a signal the view must still be constructible: it shows a warning as its title and
    // lists nothing.
    TShowRoutForm none(form.get(), nullptr, nullptr);
    EXPECT_EQ(none.windowTitle().toStdString(), "Warning: There is no signal!");
    EXPECT_EQ(none.DrivingListView->topLevelItemCount(), 0);
}

// The application's font at a size for as long as it lives.
class ApplicationFontSize {
public:
    // The old font is copied before anything changes, and the new one is made from that copy, so
    // family and style stay and just the point size differs. The destructor restores it even when
    // a failed ASSERT leaves the test early.
    explicit ApplicationFontSize(int points) : m_Saved(QApplication::font())
    {
        QFont font = m_Saved;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~ApplicationFontSize() { QApplication::setFont(m_Saved); }

private:
    QFont m_Saved;
};

TEST_F(SignalListTest, RoutingViewAndAboutBoxShowTheirWholeTextsAtALargeFont)
{
    // At the desktop's usual font the routing view keeps its own size, and the About box has
    // room for its caption in the title bar beside the window's icon and three buttons.
    {
        TShowRoutForm view(form.get(), nullptr, nullptr);
        EXPECT_GE(view.width(), 421);
        EXPECT_GE(view.height(), 315);
        TAboutForm about(form.get());
        about.show();
        // Lets the pending show and layout events run, so that the widths read below are those of
        // the laid-out window.
        QApplication::processEvents();
        QStyleOptionTitleBar option;
        option.initFrom(&about);
        const int titleBar = about.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &about);
        const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
        // The title bar's height stands for the width of one square item: four for the icon and
        // the three buttons, and one to spare. At a height of 24 the window must be 120 pixels
        // wider than its caption.
        EXPECT_GE(about.width(), caption.horizontalAdvance(about.windowTitle()) + 5 * titleBar);
    }
    // It needs a name, because a temporary would restore the font at once. Declared before the two
    // forms, it is destroyed after them, so they live entirely under the large font.
    const ApplicationFontSize large(20);
    TShowRoutForm view(form.get(), nullptr, nullptr);
    view.show();
    QApplication::processEvents();
    EXPECT_GE(view.ckbShowDetail->width(), view.ckbShowDetail->sizeHint().width()) << "\"Always open sy...\"";
    for (const QPushButton* button : {view.btnGoto, view.btnOpenAll, view.btnClose}) {
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
    }

    TAboutForm about(form.get());
    about.show();
    QApplication::processEvents();
    EXPECT_GE(about.ProductName->width(), about.ProductName->sizeHint().width());
}

TEST_F(SignalListTest, OpenAllLeavesTheLastListedFieldCurrent)
{
    // The symbol drives "Loop" and reads it back.
    CLogicModule_T* symbol = Add("12");
    // Drivers are opened before targets, so the output comes first and the input last. Both fields
    // are on one symbol and share its detail form, which makes the final selection show which was
    // handled last.
    ApplySignalName(symbol, symbol->Outputs[0], "Loop");
    ApplySignalName(symbol, symbol->Inputs[0], "Loop");
    CSignal_T* loop = g_pProject->FindSignal("Loop");
    TShowRoutForm view(form.get(), nullptr, loop);
    int finished = 0;
    QObject::connect(&view, &QDialog::finished, [&finished] { ++finished; });
    view.btnOpenAll->click();
    EXPECT_EQ(finished, 1);
    ASSERT_NE(symbol->DetailForm, nullptr);
    EXPECT_EQ(symbol->CurrentIO, symbol->Inputs[0]);
    EXPECT_EQ(symbol->SelectedIOs, IO_vector{symbol->Inputs[0]});
}

TEST_F(SignalListTest, GotoFromTheSignalListClosesBothAndSelectsTheField)
{
    MakeSignals();
    CLogicModule_T* reader = Add("12");
    ApplySignalName(reader, reader->Inputs[0], "Sig05");
    TSignListForm* list = new TSignListForm(form.get());
    SignListForm = list;
    list->show();
    int routingShown = 0;
    // Stands in for the modal loop: when the double click opens the routing view, this function
    // works the dialog and returns its result, so the test does not block. The cast to a reference
    // throws if some other dialog is run.
    form->SetModalRunner([&](QDialog& dialog) {
        auto& view = dynamic_cast<TShowRoutForm&>(dialog);
        ++routingShown;
        EXPECT_EQ(view.windowTitle().toStdString(), "Signal: Sig05");
        EXPECT_FALSE(view.btnGoto->isEnabled());
        QTreeWidgetItem* target = view.SignalListView->topLevelItem(0);
        view.SignalListView->setCurrentItem(target);
        // Goto stays disabled until a row is clicked. Setting the current item sends no mouse
        // click, so the click handler is called by hand.
        view.SignalListViewClick();
        EXPECT_TRUE(view.btnGoto->isEnabled());
        view.btnGoto->click();
        return view.result();
    });
    // Row 4 is Sig05 in the sorted list, the signal that the reader's input was given.
    list->lsvSignals->setCurrentRow(4);
    list->lsvSignalsDblClick();
    EXPECT_EQ(routingShown, 1);
    EXPECT_EQ(ShowRoutForm, nullptr);
    EXPECT_FALSE(list->isVisible());
    ASSERT_NE(reader->DetailForm, nullptr);
    EXPECT_EQ(reader->CurrentIO, reader->Inputs[0]);
    // The selection lands on the node of the field itself, not on that of its symbol.
    EXPECT_EQ(form->SelectedProgramNode(), reader->Inputs[0]->TreeNode);
    delete list;
    EXPECT_EQ(SignListForm, nullptr);
}

}  // namespace
}  // namespace uitest
