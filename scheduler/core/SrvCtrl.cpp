/*
 * Wraps the Windows service control manager for one service at a time. Connect opens the manager
 * handle, and SetKeyName opens the named service with the rights in access_. The status, config,
 * start, control and dependency calls then work on that service handle. Disconnect closes the
 * service before the manager, and Before/After events surround each open, close and state change.
 * When VerifyAction is set, Start and SendControl wait for the wanted state. They poll the status
 * and pump the window's messages between polls, so the window stays responsive.
 */
#include "core/SrvCtrl.h"

#include <algorithm>

namespace scheduler {

namespace {

// The application's pending messages, as the class library's ProcessMessages
// handles them; a quit request is left in the queue for the main loop.
void ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Removing WM_QUIT here would swallow it, so it is posted again for the main loop to see,
        // and pumping stops.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A tenth of the service's own hint, within 50 to 250 ms: often enough to see
// the change soon, rarely enough to leave the processor to the service. Input
// that arrives meanwhile ends the pause, so the window stays responsive.
void PauseBetweenPolls(DWORD waitHint) {
    // Example: a wait hint of 3000 ms gives 300, clamped to 250, and a hint of 0 gives 0, raised
    // to 50.
    DWORD interval = std::clamp<DWORD>(waitHint / 10, 50, 250);
    // With no handles given, this waits only until the interval passes or new input arrives in the
    // queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, interval, QS_ALLINPUT);
    ProcessMessages();
}

[[noreturn]] void RaiseLastError() {
    // GetLastError must be read straight after the failing call, before another call can overwrite
    // it.
    throw ESrvCtrlException(GetLastError());
}

} // namespace

std::string SysErrorMessage(DWORD code) {
    char* buffer = nullptr;
    // The system allocates the buffer, and LocalFree releases it below.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    std::string text = length && buffer ? std::string(buffer, length) : std::string();
    if (buffer) LocalFree(buffer);
    // Trailing control characters, spaces and full stops go, so "Access is denied.\r\n" becomes
    // "Access is denied".
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    // A code the system has no text for still gives a message that carries its number.
    if (text.empty()) text = "System Error. Code: " + std::to_string(code);
    return text;
}

ESrvCtrlException::ESrvCtrlException(DWORD errorCode)
    : vcl::Exception(SysErrorMessage(errorCode)), errorCode_(errorCode) {}

ESrvCtrlException::ESrvCtrlException(const std::string& message) : vcl::Exception(message) {}

TSrvAccessTypes::TSrvAccessTypes(std::initializer_list<TSrvAccessType> members) {
    for (TSrvAccessType member : members)
        Include(member);
}

TSrvAccessTypes TSrvAccessTypes::All() {
    // These are all nine rights, and they are the default for access_.
    return {satGetConfig, satChangeConfig,  satGetStatus,   satEnumDependents, satStart,
            satStop,      satPauseContinue, satInterrogate, satUserDefCtrl};
}

TSrvCtrl::TSrvCtrl() = default;

TSrvCtrl::~TSrvCtrl() {
    // A destructor must not throw, yet Disconnect raises when a handle fails to close.
    try {
        Disconnect();
    } catch (const vcl::Exception&) {
        // A handle the system refuses to close is gone with the process anyway.
    }
}

void TSrvCtrl::SetAccess(const TSrvAccessTypes& access) {
    access_ = access;
    // The open service handle carries the old rights, and Connect's SetKeyName call reopens it
    // with the new ones.
    if (Active()) {
        Disconnect();
        Connect();
    }
}

void TSrvCtrl::SetActive(bool active) {
    if (active)
        Connect();
    else
        Disconnect();
}

void TSrvCtrl::SetMachine(const std::string& machine) {
    // "localhost" is stored as empty, so both spellings compare equal and the local manager is
    // opened with a null machine name.
    std::string stored = machine == "localhost" ? std::string() : machine;
    if (stored == machine_) return;
    // The handles belong to the old machine, so they are closed, and nothing reconnects here.
    SetActive(false);
    machine_ = stored;
}

void TSrvCtrl::Connect() {
    // Connect on an active component starts over and closes both handles first.
    if (Active()) Disconnect();
    Fire(BeforeConnect, *this);
    // The manager is always opened with full access, and access_ limits only the service handle.
    manager_ = OpenSCManagerA(machine_.empty() ? nullptr : machine_.c_str(), nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager_) RaiseLastError();
    Fire(AfterConnect, *this);
    // This reopens the remembered service on the new manager. If that open fails, the exception
    // comes after AfterConnect has fired, and the manager stays open.
    if (!keyName_.empty()) SetKeyName(keyName_);
}

void TSrvCtrl::Disconnect() {
    // The service handle was opened through the manager, so it is closed first.
    if (service_) CloseService();
    // Disconnecting when not connected fires no events.
    if (!manager_) return;
    Fire(BeforeDisconnect, *this);
    CloseServiceHandle(manager_);
    manager_ = nullptr;
    Fire(AfterDisconnect, *this);
}

void TSrvCtrl::SetKeyName(const std::string& keyName) {
    // The open service is dropped even when the name is unchanged.
    if (service_) CloseService();
    std::string previous = keyName_;
    keyName_ = keyName;
    // Without a manager the name is only stored, and Connect opens it later.
    if (manager_ && !keyName.empty()) {
        try {
            OpenByKeyName(keyName);
        } catch (...) {
            // KeyName keeps the previous name, though the previous service handle stays closed.
            keyName_ = previous;
            throw;
        }
    }
}

void TSrvCtrl::OpenByKeyName(const std::string& keyName) {
    Fire(BeforeOpen, *this);
    // Bit i of the rights matches TSrvAccessType member i.
    service_ = OpenServiceA(manager_, keyName.c_str(), access_.Rights());
    if (!service_) RaiseLastError();
    Fire(AfterOpen, *this);
}

void TSrvCtrl::CloseService() {
    // This raises SrvNoServiceOpened when no service is open.
    CheckHandle(true, true);
    Fire(BeforeClose, *this);
    SC_HANDLE handle = service_;
    // The member is cleared before the close, so a failed close still leaves no service handle
    // behind.
    service_ = nullptr;
    if (!CloseServiceHandle(handle)) RaiseLastError();
    Fire(AfterClose, *this);
}

bool TSrvCtrl::CheckHandle(bool ofService, bool raise) {
    bool open = ofService ? service_ != nullptr : manager_ != nullptr;
    if (!open && raise) throw ESrvCtrlException(ofService ? SrvNoServiceOpened : SrvNotConnected);
    return open;
}

void TSrvCtrl::GetServiceStatus(SERVICE_STATUS& status) {
    CheckHandle(true, true);
    if (!QueryServiceStatus(service_, &status)) RaiseLastError();
}

BYTE TSrvCtrl::GetState() {
    SERVICE_STATUS status{};
    GetServiceStatus(status);
    // SERVICE_STOPPED is 1 and gives ssStopped (0), and SERVICE_RUNNING (4) gives ssRunning (3).
    return static_cast<BYTE>(status.dwCurrentState - 1);
}

void TSrvCtrl::GetServiceConfig(TServiceConfig& config) {
    CheckHandle(true, true);
    DWORD needed = 0;
    // The call without a buffer only reports the bytes needed, so ERROR_INSUFFICIENT_BUFFER is the
    // expected failure.
    if (!QueryServiceConfigA(service_, nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        RaiseLastError();
    // Whole records, so that the header is aligned; one byte more than asked.
    std::vector<QUERY_SERVICE_CONFIGA> buffer((needed + 1) / sizeof(QUERY_SERVICE_CONFIGA) + 1);
    // Example: with 36-byte records and 100 bytes needed, (101 / 36) + 1 = 3 records, which gives
    // 108 bytes.
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(QUERY_SERVICE_CONFIGA));
    if (!QueryServiceConfigA(service_, buffer.data(), size, &needed)) RaiseLastError();
    const QUERY_SERVICE_CONFIGA& raw = buffer[0];
    auto text = [](const char* p) { return p ? std::string(p) : std::string(); };
    config.ServiceType = raw.dwServiceType;
    config.StartType = raw.dwStartType;
    config.ErrorControl = raw.dwErrorControl;
    config.BinaryPathName = text(raw.lpBinaryPathName);
    config.LoadOrderGroup = text(raw.lpLoadOrderGroup);
    config.TagId = raw.dwTagId;
    config.Dependencies.clear();
    // The dependency list is a run of null-terminated names ended by an empty one, so "A\0B\0\0"
    // yields A and B.
    for (const char* p = raw.lpDependencies; p && *p; p += std::char_traits<char>::length(p) + 1)
        config.Dependencies.emplace_back(p);
    config.ServiceStartName = text(raw.lpServiceStartName);
    config.DisplayName = text(raw.lpDisplayName);
}

DWORD TSrvCtrl::GetServiceType() {
    TServiceConfig config;
    GetServiceConfig(config);
    return config.ServiceType;
}

std::string TSrvCtrl::GetStartName() {
    TServiceConfig config;
    GetServiceConfig(config);
    return config.ServiceStartName;
}

void TSrvCtrl::Start() {
    StartWithArgs({});
}

void TSrvCtrl::StartWithArgs(const std::vector<std::string>& arguments) {
    CheckHandle(true, true);
    Fire(BeforeStateChange, *this);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    // With no arguments, a null vector is passed. The pointers in argv stay valid because
    // arguments outlives the call.
    if (!StartServiceA(service_, static_cast<DWORD>(argv.size()), argv.empty() ? nullptr : argv.data()))
        RaiseLastError();
    // This returns at once unless VerifyAction is set.
    WaitForState(SERVICE_RUNNING);
    Fire(AfterStateChange, *this);
}

void TSrvCtrl::Stop() {
    SendControl(SERVICE_CONTROL_STOP);
}

void TSrvCtrl::SendControl(DWORD code) {
    DWORD wanted = 0; // 0: nothing to wait for
    switch (code) {
    case SERVICE_CONTROL_STOP:
        wanted = SERVICE_STOPPED;
        break;
    case SERVICE_CONTROL_PAUSE:
        wanted = SERVICE_PAUSED;
        break;
    case SERVICE_CONTROL_CONTINUE:
    case SERVICE_CONTROL_PARAMCHANGE:
        wanted = SERVICE_RUNNING;
        break;
    case SERVICE_CONTROL_INTERROGATE:
        // Interrogate only asks for a fresh status, so there is no state to wait for.
        break;
    default:
        // Other codes return before any check or event, so nothing is sent and nothing is raised.
        return;
    }
    CheckHandle(true, true);
    Fire(BeforeStateChange, *this);
    SERVICE_STATUS status{};
    if (!ControlService(service_, code, &status)) RaiseLastError();
    if (wanted) WaitForState(wanted);
    Fire(AfterStateChange, *this);
}

bool TSrvCtrl::Progress(unsigned checkpoint) {
    bool waitFor = true;
    // Without a handler, the wait always goes on.
    if (OnProgress) OnProgress(*this, checkpoint, waitFor);
    return waitFor;
}

// Each period lasts TimeOut or the service's wait hint, whichever is longer; a
// service that raised its checkpoint during a period earns another one, one
// whose checkpoint stood still has failed.
void TSrvCtrl::WaitForState(DWORD state) {
    // With VerifyAction off, a state change returns as soon as the system accepts the request.
    if (!VerifyAction) return;
    SERVICE_STATUS status{};
    GetServiceStatus(status);
    while (status.dwCurrentState != state) {
        // This is the checkpoint at the start of the period, which the service must raise to earn
        // another period.
        const DWORD checkpoint = status.dwCheckPoint;
        if (!Progress(checkpoint)) return;
        ProcessMessages();
        const ULONGLONG started = GetTickCount64();
        while (status.dwCurrentState != state &&
               GetTickCount64() - started <= std::max<ULONGLONG>(TimeOut, status.dwWaitHint)) {
            PauseBetweenPolls(status.dwWaitHint);
            GetServiceStatus(status);
            // A handler that clears waitFor ends the wait quietly, even in the middle of a period.
            if (!Progress(status.dwCheckPoint)) return;
        }
        // The inner loop may have ended on time with an old status, so the status is read again
        // before judging the period.
        GetServiceStatus(status);
        // The checkpoint is unchanged and the state is still not reached, so the service made no
        // progress for a whole period.
        if (status.dwCheckPoint == checkpoint && status.dwCurrentState != state)
            throw ESrvCtrlException(SrvStateChangeError);
    }
}

void TSrvCtrl::GetServiceList(vcl::TStringList& list, int types, int form, bool interactive, int states) {
    CheckHandle(false, true);
    // Out-of-range selectors return before the list is cleared, so the caller's list is left as it
    // was.
    if (states < 0 || states > 2 || types < 0 || types > 2) return;
    const DWORD typeMasks[] = {SERVICE_DRIVER | SERVICE_WIN32, SERVICE_WIN32, SERVICE_DRIVER};
    const DWORD stateMasks[] = {SERVICE_STATE_ALL, SERVICE_ACTIVE, SERVICE_INACTIVE};
    DWORD type = typeMasks[types] | (interactive ? SERVICE_INTERACTIVE_PROCESS : 0);
    list.Clear();
    // The buffer grows to the byte count the system asks for; entries that did
    // not fit come with the next call, from where the resume handle points.
    std::vector<ENUM_SERVICE_STATUSA> buffer;
    DWORD resume = 0;
    for (;;) {
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(ENUM_SERVICE_STATUSA));
        DWORD needed = 0, count = 0;
        BOOL done =
            EnumServicesStatusA(manager_, type, stateMasks[states], buffer.empty() ? nullptr : buffer.data(),
                                bytes, &needed, &count, &resume);
        DWORD error = done ? ERROR_SUCCESS : GetLastError();
        // ERROR_MORE_DATA means this batch came back and more entries wait behind resume, and any
        // other error aborts.
        if (!done && error != ERROR_MORE_DATA) throw ESrvCtrlException(error);
        for (DWORD i = 0; i < count; ++i) {
            const ENUM_SERVICE_STATUSA& entry = buffer[i];
            // Entries without a key name are skipped.
            if (!entry.lpServiceName || !*entry.lpServiceName) continue;
            std::string display = entry.lpDisplayName ? entry.lpDisplayName : "";
            if (form == 1)
                list.Add(display);
            else if (form == 2)
                list.Add(std::string(entry.lpServiceName) + "=" + display);
            else
                list.Add(entry.lpServiceName);
        }
        if (done) return;
        if (count == 0 && needed <= bytes) throw ESrvCtrlException(error); // the system asks for nothing more
        // The byte count is rounded up to whole entries, so 100 bytes with 36-byte entries gives
        // 3.
        size_t entries = (needed + sizeof(ENUM_SERVICE_STATUSA) - 1) / sizeof(ENUM_SERVICE_STATUSA);
        // The buffer never shrinks, because max keeps the larger size.
        buffer.assign(std::max(entries, buffer.size()), ENUM_SERVICE_STATUSA{});
    }
}

void TSrvCtrl::SetDependencies(const vcl::TStringList& dependencies) {
    vcl::TStringList unique;
    for (const std::string& entry : dependencies)
        if (unique.IndexOf(entry) < 0) unique.Add(entry);
    // The comparison is in order, so the same names in another order still count as a change and
    // are written.
    if (unique.Count() == dependencies_.Count() &&
        std::equal(unique.begin(), unique.end(), dependencies_.begin()))
        return;
    // The list is written before it is stored, so a failed write leaves dependencies_ as it was.
    WriteDependencies(unique);
    dependencies_ = unique;
}

void TSrvCtrl::WriteDependencies(const vcl::TStringList& dependencies) {
    CheckHandle(true, true);
    std::string text;
    if (dependencies.Count() > 0) {
        vcl::TStringList services;
        // This lists every service in any state, with interactive ones included, by key name, to
        // check the names against.
        GetServiceList(services, 0, 0, true, 0);
        for (const std::string& entry : dependencies) {
            // Names that start with "+" are load order groups in the system's dependency syntax
            // and are not checked.
            if (entry.empty() || entry[0] != '+') {
                if (services.IndexOf(entry) < 0) {
                    std::string message = SrvNoSuchKeyName;
                    // The template holds one %s, which the unknown name replaces.
                    message.replace(message.find("%s"), 2, entry);
                    throw ESrvCtrlException(message);
                }
            }
            text += entry;
            text += '\0';
        }
    }
    // Each name already ends with a null, and this null ends the list. An empty list becomes a
    // lone terminator, which clears the dependencies.
    text += '\0';
    // SERVICE_NO_CHANGE and the null pointers leave every other setting of the service alone.
    if (!ChangeServiceConfigA(service_, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, nullptr,
                              nullptr, nullptr, text.c_str(), nullptr, nullptr, nullptr))
        RaiseLastError();
}

} // namespace scheduler
