#pragma once

// The dialogs the project manager, the project and the preferences open, as the model sees them.
// The window layer implements them with real dialogs; tests put fakes in. They reach the model
// through the main window's model (TMainFormModel::OpenDialog, SaveDialog, HeaderDialog,
// PrefereDialog).

#include <array>
#include <optional>
#include <string>

// What an open or save dialog is asked to show.
struct TFileDialogRequest {
    std::string DefaultExt;  // appended when the user types a name without one
    std::string Filter;      // "description|pattern"
    std::string InitialDir;  // "" for the dialog's own choice
    bool PromptOverwrite = false;
    bool FileMustExist = false;
};

// An open or save dialog: the chosen path, or nothing when the user cancelled.
class TFileChooser {
public:
    virtual ~TFileChooser() = default;
    virtual std::optional<std::string> Execute(const TFileDialogRequest& request) = 0;
};

// The header dialog's edits (its "System" edit is not used by the project).
struct THeaderFormValues {
    std::string LblSysName;
    std::string LblDealer;
    std::string LblProg;
    std::string MemoComment;
};

// Shows the values, lets the user edit them in place, returns the modal result (1 = OK).
class THeaderDialog {
public:
    virtual ~THeaderDialog() = default;
    virtual int ShowModal(THeaderFormValues& values) = 0;
};

// The preferences dialog's controls.
struct TPrefereFormValues {
    std::string LblDefPro;         // projects folder
    std::string LBlEdtModulePath;  // backup folder
    bool ChkAutoSave = false;
    int SpinNum = 0;   // auto-save period, 0 to 30
    int RGBackup = 0;  // 0 "No Backup", 1 the backup on save
    bool ChkPromptOver = false;
    bool ChkDispSign = false;
    int RDCompileSave = 0;  // 0 "Ask First", 1 "Save without Ask"
    bool ChkWorkspaceEnable = false;
    std::string ChkWorkspaceSize;  // virtual workspace size as decimal text
    bool ChkPrintCovePage = false;
    std::array<std::string, 5> LblEdtSuffix;
};

// Shows the values, lets the user edit them in place, returns the modal result (1 = OK).
class TPrefereDialog {
public:
    virtual ~TPrefereDialog() = default;
    virtual int ShowModal(TPrefereFormValues& values) = 0;
};
