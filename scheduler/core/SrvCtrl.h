// The service control component: one service at a time through the service
// control manager of a machine. Every failing system call raises
// ESrvCtrlException with the system's text; nothing is ever shown from here.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace scheduler {

// The system's message for a Windows error code, without the trailing line
// break and full stop, as the class library gives it.
std::string SysErrorMessage(DWORD code);

class ESrvCtrlException : public vcl::Exception {
  public:
    // The system's message for the code.
    explicit ESrvCtrlException(DWORD errorCode);
    // A message of the component's own; the code is 0.
    explicit ESrvCtrlException(const std::string& message);
    DWORD ErrorCode() const { return errorCode_; }

  private:
    DWORD errorCode_ = 0;
};

inline constexpr char SrvNoServiceOpened[] = "No service opened!";
inline constexpr char SrvNotConnected[] = "Not connected to Service Manager!";
inline constexpr char SrvStateChangeError[] = "Error while changing service state!";
// "%s" takes the key name.
inline constexpr char SrvNoSuchKeyName[] = "The service with the internal keyname \"%s\" doesn't exists!";

// Member i adds the access right 1 << i (SERVICE_QUERY_CONFIG ... SERVICE_USER_DEFINED_CONTROL).
enum TSrvAccessType {
    satGetConfig,
    satChangeConfig,
    satGetStatus,
    satEnumDependents,
    satStart,
    satStop,
    satPauseContinue,
    satInterrogate,
    satUserDefCtrl
};

class TSrvAccessTypes {
  public:
    TSrvAccessTypes() = default;
    TSrvAccessTypes(std::initializer_list<TSrvAccessType> members);
    static TSrvAccessTypes All();

    bool Contains(TSrvAccessType member) const { return (bits_ & Bit(member)) != 0; }
    void Include(TSrvAccessType member) { bits_ |= Bit(member); }
    void Exclude(TSrvAccessType member) { bits_ &= ~Bit(member); }
    // The OR of the members' service access rights.
    DWORD Rights() const { return bits_; }
    bool operator==(const TSrvAccessTypes&) const = default;

  private:
    static DWORD Bit(TSrvAccessType member) { return DWORD(1) << member; }
    DWORD bits_ = 0;
};

// The configuration header of a service, its texts copied.
struct TServiceConfig {
    DWORD ServiceType = 0;
    DWORD StartType = 0;
    DWORD ErrorControl = 0;
    std::string BinaryPathName;
    std::string LoadOrderGroup;
    DWORD TagId = 0;
    std::vector<std::string> Dependencies;
    std::string ServiceStartName;
    std::string DisplayName;
};

// GetState values: the raw service state minus one.
enum : BYTE {
    ssStopped,
    ssStartPending,
    ssStopPending,
    ssRunning,
    ssContinuePending,
    ssPausePending,
    ssPaused
};

class TSrvCtrl {
  public:
    using TNotifyEvent = std::function<void(TSrvCtrl& sender)>;
    // Clearing waitFor ends the wait without an error.
    using TOnProgressEvent = std::function<void(TSrvCtrl& sender, unsigned progress, bool& waitFor)>;

    TSrvCtrl();
    virtual ~TSrvCtrl();
    TSrvCtrl(const TSrvCtrl&) = delete;
    TSrvCtrl& operator=(const TSrvCtrl&) = delete;

    const TSrvAccessTypes& Access() const { return access_; }
    // Reconnects when connected, so that the service is reopened with the new rights.
    void SetAccess(const TSrvAccessTypes& access);
    bool Active() const { return manager_ != nullptr; }
    void SetActive(bool active);
    // "localhost" (the local machine) is kept as the empty text.
    std::string Machine() const { return machine_.empty() ? "localhost" : machine_; }
    // Disconnects when the machine changes.
    void SetMachine(const std::string& machine);
    const std::string& KeyName() const { return keyName_; }
    // Closes the open service; while connected opens the named one, and on
    // failure keeps the previous name and raises.
    void SetKeyName(const std::string& keyName);
    bool VerifyAction = false;
    DWORD TimeOut = 60000;

    TNotifyEvent AfterClose, AfterConnect, AfterDisconnect, AfterOpen, AfterStateChange;
    TNotifyEvent BeforeClose, BeforeConnect, BeforeDisconnect, BeforeOpen, BeforeStateChange;
    TOnProgressEvent OnProgress;

    void Connect();
    void Disconnect();
    void CloseService();

    void GetServiceStatus(SERVICE_STATUS& status);
    BYTE GetState();
    void GetServiceConfig(TServiceConfig& config);
    DWORD GetServiceType();
    std::string GetStartName();

    void Start();
    void StartWithArgs(const std::vector<std::string>& arguments);
    void Stop();
    // Stop, pause, continue, parameter change and interrogate; any other code
    // returns at once without sending anything.
    virtual void SendControl(DWORD code);

    // states: 0 all, 1 active, 2 inactive; types: 0 drivers and Win32 services,
    // 1 Win32 services, 2 drivers; form: 0 key name, 1 display name, 2 key name
    // "=" display name. Other values of states or types leave the list alone.
    void GetServiceList(vcl::TStringList& list, int types, int form, bool interactive, int states);

    const vcl::TStringList& Dependencies() const { return dependencies_; }
    // Stores the list (duplicates ignored) and, when it changed, writes it to
    // the open service; names without a leading "+" must be existing services.
    void SetDependencies(const vcl::TStringList& dependencies);

    // Whether the service handle (ofService) or the manager handle is open;
    // raises the matching message when it is not and raising is asked for.
    virtual bool CheckHandle(bool ofService, bool raise);
    // Waits for the raw state (SERVICE_STOPPED, SERVICE_RUNNING, SERVICE_PAUSED)
    // when VerifyAction is set.
    virtual void WaitForState(DWORD state);

  private:
    void OpenByKeyName(const std::string& keyName);
    void WriteDependencies(const vcl::TStringList& dependencies);
    // False when OnProgress cleared its flag.
    bool Progress(unsigned checkpoint);
    static void Fire(const TNotifyEvent& event, TSrvCtrl& sender) {
        if (event) event(sender);
    }

    TSrvAccessTypes access_ = TSrvAccessTypes::All();
    std::string machine_;
    std::string keyName_;
    SC_HANDLE manager_ = nullptr;
    SC_HANDLE service_ = nullptr;
    vcl::TStringList dependencies_;
};

} // namespace scheduler
