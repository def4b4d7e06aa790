// Stand-in for the scheduler's companion tools (TickAdmin, tickcmd, TickGrant,
// TickMail, Tickfire): records each command line in "<name>.cmdline.txt"
// beside the program and ends.
#include "PeerCommon.h"

int main() {
    std::string base = peer::SelfBase();
    peer::AppendLine(base + ".cmdline.txt", peer::ArgsTail());
    // The mail tool leaves its log in the program folder, which the scheduler offers to show.
    std::string name = base.substr(base.find_last_of('\\') + 1);
    if (lstrcmpiA(name.c_str(), "TickMail") == 0)
        peer::AppendLine(peer::SelfDir() + "\\TickMail_log.txt", "test mail: " + peer::ArgsTail());
    return 0;
}
