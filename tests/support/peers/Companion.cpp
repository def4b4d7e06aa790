// Stand-in for the scheduler's companion tools (TickAdmin, tickcmd, TickGrant,
// TickMail, Tickfire): records each command line in "<name>.cmdline.txt"
// beside the program and ends. With a file "<name>.hang" beside it, it does not
// end on its own (for a minute), and shows no window while it waits.
#include "PeerCommon.h"

int main() {
    std::string base = peer::SelfBase();
    peer::AppendLine(base + ".cmdline.txt", peer::ArgsTail());
    // The mail tool leaves its log in the program folder, which the scheduler offers to show.
    std::string name = base.substr(base.find_last_of('\\') + 1);
    if (lstrcmpiA(name.c_str(), "TickMail") == 0)
        peer::AppendLine(peer::SelfDir() + "\\TickMail_log.txt", "test mail: " + peer::ArgsTail());
    if (peer::Exists(base + ".hang")) Sleep(60000);
    return 0;
}
