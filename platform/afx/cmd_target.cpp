/*
 * Looks up message-map entries for command targets and dispatches commands and notifications to
 * them. Each map is a table of entries ending with a null pfn. Each map links to its base map
 * through pfnGetBaseMap, so searches go from the most derived class toward CCmdTarget.
 * AfxFindMessageEntry finds plain window messages. AfxFindCommandEntry finds WM_COMMAND and
 * notification entries by code and id range. OnCmdMsg splits nCode into message and code, then
 * either reports the handler to the caller or calls it.
 */
#include "platform/afx/cmd_target.h"

#include "platform/afx/cmd_ui.h"

#include "platform/user/input_api.h"
#include "platform/user/messages.h"
#include "platform/user/resource_api.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The base map has only the terminator and no base, so every search chain ends here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message) {
    // The first match in the most derived map wins, so a derived class overrides its bases'
    // entries.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            const UINT entry_message = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            // Routed entries are found by AfxFindCommandEntry; a registered message of 0 never matches.
            if (entry_message == message && message != 0 && e->nMessage != WM_COMMAND && e->nMessage != WM_NOTIFY &&
                e->nMessage < WM_REFLECT_BASE)
                return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Notifications arrive as MAKELONG(code, WM_NOTIFY) (or its reflected form); the rest are WM_COMMAND.
    UINT message = WM_COMMAND;
    UINT code = UINT(nCode);
    const UINT high = HIWORD(UINT(nCode));
    // Update-UI requests are always looked up under WM_COMMAND, with the whole nCode as the code.
    if (nCode != CN_UPDATE_COMMAND_UI && high != 0) {
        message = high;
        code = LOWORD(UINT(nCode));
        // Notification codes are negative 16-bit values kept in a UINT.
        if (message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY) code = UINT(int(short(code)));
    }
    const AFX_MSGMAP_ENTRY* entry = AfxFindCommandEntry(GetMessageMap(), message, code, nID);
    if (!entry) return FALSE;
    // Query mode: pHandlerInfo receives the target and handler, and the handler is not called.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pfn = entry->pfn;
        return TRUE;
    }
    AFX_MSGCALL call{message, 0, 0, nID, nCode, pExtra, nullptr};
    // For ordinary commands, a non-zero handler result means handled.
    if (nCode != CN_UPDATE_COMMAND_UI || !pExtra) return entry->pfn(this, call) != 0;
    // An update handler that continues the routing leaves the element to the next target.
    auto* cmd_ui = static_cast<CCmdUI*>(pExtra);
    // Reset before the call, so a handler that leaves the flag alone counts as having handled the
    // element.
    cmd_ui->m_bContinueRouting = FALSE;
    entry->pfn(this, call);
    return !cmd_ui->m_bContinueRouting;
}

void CCmdTarget::BeginWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)); }
void CCmdTarget::EndWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
