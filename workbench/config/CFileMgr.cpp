#include "workbench/config/CFileMgr.h"

#include "platform/file/AtomicWriter.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlStreamWriter.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/DeviceLoadReport.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/ProgramViewsBatch.h"

#include <QCursor>
#include <QGuiApplication>
#include <utility>
#include <vector>

CFileMgr_T* g_pFileMgr = nullptr;

namespace {

// Sets the loading flag and shows the hourglass for as long as a project file is read; both are
// put back however the reading ends.
class TLoadingScope {
public:
    TLoadingScope()
    {
        if (g_pOptionMgr != nullptr) {
            g_pOptionMgr->SetLoading(true);
        }
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_Cursor = true;
        }
        ModelEvents().ProjectReadProgress({TReadProgress::TPhase::File, 0, 0});
    }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;
    ~TLoadingScope()
    {
        ModelEvents().ProjectReadProgress({TReadProgress::TPhase::Ended, 0, 0});
        if (m_Cursor) {
            QGuiApplication::restoreOverrideCursor();
        }
        if (g_pOptionMgr != nullptr) {
            g_pOptionMgr->SetLoading(false);
        }
    }

private:
    bool m_Cursor = false;
};

}  // namespace

TReadResult CFileMgr_T::OpenProjectFile(const std::string& path)
{
    platform::xml::XmlDocument doc;
    TLoadingScope loading;
    std::string unreadable;
    if (!doc.Load(path, platform::xml::kMaxXmlDocumentBytes, &unreadable)) {
        // Refused before anything was read: the current project stays as it is. A file that could
        // not be read at all (a link the file layer does not follow) says why.
        if (!unreadable.empty()) {
            TReadResult refused = TReadResult::Failure(TReadResult::TKind::Missing, path, "not read");
            refused.Reason = std::move(unreadable);
            return refused;
        }
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "not an XML document");
    }
    if (!doc.FindElem("PROJECT") || doc.GetAttrib("File") != "TALVERON") {
        return TReadResult::Failure(TReadResult::TKind::WrongType, path, "no project root");
    }
    std::vector<TReadResult> leftOut;
    bool loaded = false;
    {
        // The views follow closing the old project and reading the new one as one change. The
        // window may paint between the reading's steps (TReadProgress): the nodes of the old
        // project keep their memory until the batch ends, so a view still showing them reads
        // nothing freed.
        const TProgramViewsBatch batch;
        delete g_pProject;
        g_pProject = nullptr;
        g_pProject = new CProject_T;
        // What the devices could not read is told after the read, with the rest.
        const TDeviceLoadReport devices(leftOut);
        loaded = g_pProject->LoadXml(doc, leftOut);
    }
    TReadResult read = loaded ? TReadResult::Success(path)
                              : TReadResult::Failure(TReadResult::TKind::Broken, path, "the project's content");
    for (TReadResult& part : leftOut) {
        if (part.File.empty()) {
            part.File = path;
        }
    }
    read.LeftOut = std::move(leftOut);
    if (!loaded) {
        return read;
    }
    g_pProject->SetFileName(path);
    g_pProject->SetModified(false);
    return read;
}

bool CFileMgr_T::SaveProjectFile(const std::string& path)
{
    m_SaveFailure.clear();
    if (g_pProject == nullptr) {
        return false;
    }
    // The project's bytes are printed while the project is written and go to the file in pieces,
    // so the file is never held whole. Should the stream be asked for something only the document
    // tree can place, the tree writes the file instead.
    platform::file::FileResult written = platform::file::FileResult::Success();
    bool streamed = false;
    {
        platform::file::WholeFileWriter file(path);
        platform::xml::XmlStreamWriter stream([&file](std::string_view piece) { return file.Append(piece); });
        if (!g_pProject->SaveXml(&stream)) {
            return false;
        }
        streamed = stream.IsComplete();
        if (streamed) {
            stream.Finish();
            // The file's result carries the reason of a failed write.
            written = file.Close();
        }
    }
    if (!streamed) {
        platform::xml::XmlDocument doc;
        if (!g_pProject->SaveXml(&doc)) {
            return false;
        }
        // `path` is already the temporary file of an atomic replacement: written straight.
        written = platform::file::WriteWholeFile(path, doc.ToText());
    }
    if (!written) {
        // Said by the save that asked for it, with the project's own path: `path` is the writer's
        // temporary file, reached through the folder it holds, and no name to show.
        m_SaveFailure = written.reason;
    }
    return written.ok;
}
