/*
 * Each document template ties a document class, a frame class and a view class to one resource id,
 * whose newline-separated string holds names and the file extension. OpenDocumentFile creates the
 * document and lists it in documents_, then builds a frame whose view is joined to the document
 * through a CCreateContext. After that it opens the file or starts a new document and shows the
 * frame. AddDocument and RemoveDocument keep documents_ and each document's m_pDocTemplate in
 * step, and MatchDocType tells whether a path is already open, native or foreign.
 */
#include "platform/afx/doc_template.h"

#include "platform/afx/app.h"
#include "platform/afx/document.h"
#include "platform/afx/frame.h"
#include "platform/afx/view.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resource_id, CRuntimeClass* doc_class, CRuntimeClass* frame_class,
                           CRuntimeClass* view_class)
    : m_nIDResource(resource_id), m_pDocClass(doc_class), m_pFrameClass(frame_class), m_pViewClass(view_class) {
    // GetDocString splits this string later.
    m_strDocStrings.LoadString(resource_id);
}

CDocTemplate::~CDocTemplate() {
    // The template owns its documents. Each back pointer is cleared before the delete, so the
    // document's destructor does not call RemoveDocument on this list while it is being emptied.
    while (!documents_.IsEmpty()) {
        auto* doc = static_cast<CDocument*>(documents_.RemoveHead());
        doc->m_pDocTemplate = nullptr;
        delete doc;
    }
}

// Skips `index` newlines and then takes the text up to the next one. Example: with "a\nb\nc",
// index 1 gives "b", while index 5 runs out of newlines and returns FALSE with the text empty. An
// empty field also returns FALSE.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    text.Empty();
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        start = m_strDocStrings.Find('\n', start);
        if (start < 0) return FALSE;
        ++start;
    }
    const int end = m_strDocStrings.Find('\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !text.IsEmpty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* path, CDocument*& open_document) {
    open_document = nullptr;
    // Any name of an open document's file (relative, another case, "..", a link) is that document.
    for (POSITION p = GetFirstDocPosition(); p;) {
        CDocument* doc = GetNextDoc(p);
        // A document without a path is never taken to be this file.
        if (!doc->GetPathName().IsEmpty() && os::same_file(doc->GetPathName().str(), path)) {
            open_document = doc;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    // The extension is compared, ignoring case, with the name from its last dot onward, dot
    // included. So the doc string carries the dot: ".txt" matches "notes.TXT".
    if (GetDocString(extension, filterExt)) {
        const CString name(path);
        const int dot = name.ReverseFind('.');
        if (dot >= 0 && name.Mid(dot).CompareNoCase(extension) == 0) return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::GetNextDoc(POSITION& position) const {
    // Advances the position to the next document; callers loop until it becomes null.
    return static_cast<CDocument*>(const_cast<CPtrList&>(documents_).GetNext(position));
}

void CDocTemplate::AddDocument(CDocument* doc) {
    // A null document, or one already listed, is ignored, so each document appears at most once.
    if (!doc || documents_.Find(doc)) return;
    documents_.AddTail(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
    if (POSITION p = documents_.Find(doc)) documents_.RemoveAt(p);
    // The back pointer is cleared only when it points at this template.
    if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    // An object that is not a CDocument is destroyed, and the call counts as a failure.
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete made;
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(made);
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    CCreateContext context;
    // The context carries the document and the view class, so the frame creates its view already
    // joined to the document.
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!made || !made->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete made;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(made);
    CWnd* main = AfxGetMainWnd();
    // A failed LoadFrame has deleted the frame already.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, main, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL make_visible) {
    // Hands over to the frame, which sends the views their initial update and shows the frame when
    // asked.
    frame->InitialUpdateFrame(doc, make_visible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    // The number increases with each untitled document of this template, and the name falls back
    // to "Untitled" when the template gives none.
    doc->SetTitle(AfxFormat("%s%u", name.str().c_str(), ++untitled_count_));
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL make_visible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox("Failed to create empty document.", MB_ICONEXCLAMATION);
        return nullptr;
    }
    const BOOL auto_delete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // the frame failing must not take the document with it yet
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = auto_delete;
    if (!frame) {
        AfxMessageBox("Failed to create the document's window.", MB_ICONEXCLAMATION);
        // The document was listed by CreateNewDocument; its destructor takes it off the list
        // again.
        delete doc;
        return nullptr;
    }
    // A document is known by the one name of its file (os::full_path), so
    // every spelling of the file finds it open.
    const CString full = path ? CString(os::full_path(path).string()) : CString();
    const bool opened = path ? doc->OnOpenDocument(full) : doc->OnNewDocument();
    if (!opened) {
        frame->DestroyWindow();  // takes the document with its last view
        return nullptr;
    }
    if (path) {
        // A path that was opened becomes the document's name and title; a new document gets a
        // numbered default title instead.
        doc->SetPathName(full);
    } else {
        SetDefaultTitle(doc);
    }
    InitialUpdateFrame(frame, doc, make_visible);
    return doc;
}

BOOL CDocTemplate::SaveAllModified() {
    // Stops at the first document whose save is cancelled or fails, so later documents are never
    // asked.
    for (POSITION p = GetFirstDocPosition(); p;)
        if (!GetNextDoc(p)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The loop ends only when the list is empty. A document that deletes itself on close leaves
    // the list through its destructor.
    while (!documents_.IsEmpty()) {
        auto* doc = static_cast<CDocument*>(documents_.GetHead());
        doc->OnCloseDocument();
        // A document that is not deleted on close is dropped from the list here.
        if (!documents_.IsEmpty() && documents_.GetHead() == doc) RemoveDocument(doc);
    }
}

CMultiDocTemplate::CMultiDocTemplate(UINT resource_id, CRuntimeClass* doc_class, CRuntimeClass* frame_class,
                                     CRuntimeClass* view_class)
    : CDocTemplate(resource_id, doc_class, frame_class, view_class) {
    // The menu and accelerators are loaded under the same resource id and may be null. Only the
    // menu is destroyed with the template.
    m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(resource_id));
    m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(resource_id));
}

CMultiDocTemplate::~CMultiDocTemplate() {
    if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
}
