/*
 * Keeps the editor's list of sequence steps as plain rows plus one selected index, with no window
 * behind it. EventRow builds event steps, asking the injected reader for the event's title and
 * type when no caption is given. CommandRow builds command steps, marking them with "sss" and
 * naming them from their code. The add, replace, move and delete calls all work on Selected and
 * move it along with the rows. Load rebuilds the rows from stored triples through those same add
 * calls and then runs RelinkWaitSteps, and Stored turns the rows back into triples.
 */
#include "SequenceSteps.h"

#include "core/EventRows.h"
#include "core/ScheduleTypes.h"

#include "rtl/Numbers.h"

#include <utility>

namespace scheduler {

namespace {

constexpr char ApplicationMark[] = "Application:";

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// A Run Application step, also one rebuilt from the stored list whose event
// file is gone: it keeps its stored type but no caption.
bool RunsApplication(const TStepRow& row) {
    // A caption containing "Application:" marks a Run Application step that was built with its
    // caption.
    if (Contains(row.Caption, ApplicationMark)) return true;
    // Otherwise a step with no caption counts only when it is not a command and its number reads
    // as the Run Application type.
    return !row.IsCommand() && row.Caption.empty() && vcl::StrToIntDef(row.Number, -1) == ctRunApplication;
}

} // namespace

// A number that is not a whole number reads as 0, so such a row is never a command.
bool TStepRow::IsCommand() const {
    return vcl::StrToIntDef(Number, 0) > 1000;
}

// Only 1001 to 1007 and 1100 have names; every other code, 1000 included, gives an empty name.
std::string SequenceCommandName(int code) {
    switch (code) {
    case 1001:
        return "Wait for x Seconds";
    case 1002:
        return "Wait until previous application closes";
    case 1003:
        return "Wait until Window opens";
    case 1004:
        return "Wait until Window closes";
    case 1005:
        return "Bring Window to front";
    case 1006:
        return "Wait for x Minutes";
    case 1007:
        return "Prompt countdown before continuing";
    case 1100:
        return "Send Keypresses";
    default:
        return "";
    }
}

std::vector<std::string> AddedEventCautions(const std::string& caption) {
    static const std::pair<const char*, const char*> cautions[] = {
        {"Sequence:",
         "Caution: Nesting one Sequence of Events inside another Sequence of Events can cause a loop"},
        {"Wakeup Computer:",
         "Wakeup Computer Events should always be scheduled individually, not part of a Sequence of Events"},
        {"Logoff/Logon:",
         "Log OFF Events should be the last Event in the Sequence as any subsequent Events may "
         "not run. Log ON Events should be scheduled individually, not part of a Sequence of "
         "Events"},
        {"Shutdown/Restart:", "Shutdown/Restart Events should be the last Event in the Sequence as any "
                              "subsequent Events may not run"},
    };
    std::vector<std::string> shown;
    // Each mark is tested on its own, anywhere in the caption. One caption can therefore give
    // several cautions, always in table order, and a caption with no mark gives none.
    for (const auto& [mark, message] : cautions)
        if (Contains(caption, mark)) shown.emplace_back(message);
    return shown;
}

TSequenceSteps::TSequenceSteps(TEventFileReader reader) : reader_(std::move(reader)) {}

bool TSequenceSteps::ReadEvent(const std::string& fileName, std::string& title, std::string& cronType) const {
    // An empty file name or an empty reader gives false without calling the reader, and the
    // outputs are left untouched.
    return !fileName.empty() && reader_ && reader_(fileName, title, cronType);
}

int TSequenceSteps::InsertPlace(bool insert) const {
    const int count = static_cast<int>(Rows.size());
    // With 3 rows, insert with Selected 1 gives place 2. No insert, or Selected -1 or 3, gives 3,
    // the end of the list.
    return insert && Selected >= 0 && Selected < count ? Selected + 1 : count;
}

TStepRow TSequenceSteps::EventRow(const std::string& caption, const std::string& fileName,
                                  const std::string& parameter, int number) const {
    // The row starts from the given values, with the number written as decimal text.
    TStepRow row{caption, fileName, std::to_string(number), parameter};
    std::string title, cronType;
    // Only a step with no caption and a readable file is renamed. Its number then becomes the
    // file's type code, or 0 when that text is not a number.
    if (caption.empty() && ReadEvent(fileName, title, cronType)) {
        row.Caption = ListTypeCaption(cronType) + ": " + title;
        row.Number = std::to_string(vcl::StrToIntDef(cronType, 0));
    }
    return row;
}

TStepRow TSequenceSteps::CommandRow(const std::string& caption, const std::string& parameter,
                                    const std::string& code) {
    // The code goes into Number, and File always becomes "sss".
    TStepRow row{caption, CommandStepMark, code, parameter};
    // A non-empty code replaces any given caption: code "1001" with parameter "30" gives "Wait for
    // x Seconds(30)". A code with no name gives just "(30)".
    if (!code.empty()) row.Caption = SequenceCommandName(vcl::StrToIntDef(code, 0)) + "(" + parameter + ")";
    return row;
}

void TSequenceSteps::AddEventStep(const std::string& caption, const std::string& fileName, bool insert,
                                  const std::string& parameter, int number) {
    // The place is fixed before the insert. The new row is then selected, so a later insert goes
    // right after it.
    const int place = InsertPlace(insert);
    Rows.insert(Rows.begin() + place, EventRow(caption, fileName, parameter, number));
    Selected = place;
}

void TSequenceSteps::ReplaceEventStep(const std::string& caption, const std::string& fileName,
                                      const std::string& parameter, int number) {
    // Without a valid selection nothing changes, and the selection itself stays as it was.
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) return;
    Rows[Selected] = EventRow(caption, fileName, parameter, number);
}

void TSequenceSteps::AddCommandStep(const std::string& caption, const std::string& parameter, bool insert,
                                    const std::string& code) {
    const int place = InsertPlace(insert);
    Rows.insert(Rows.begin() + place, CommandRow(caption, parameter, code));
    Selected = place;
}

void TSequenceSteps::ReplaceCommandStep(const std::string& caption, const std::string& parameter,
                                        const std::string& code) {
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) return;
    Rows[Selected] = CommandRow(caption, parameter, code);
}

bool TSequenceSteps::MoveUp() {
    // The first row cannot move up; the selection moves with the row.
    if (Selected < 1 || Selected >= static_cast<int>(Rows.size())) return false;
    std::swap(Rows[Selected - 1], Rows[Selected]);
    --Selected;
    return true;
}

bool TSequenceSteps::MoveDown() {
    // The last row cannot move down, and neither can a row when nothing is selected.
    if (Selected < 0 || Selected + 1 >= static_cast<int>(Rows.size())) return false;
    std::swap(Rows[Selected], Rows[Selected + 1]);
    ++Selected;
    return true;
}

bool TSequenceSteps::DeleteSelected() {
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) return false;
    Rows.erase(Rows.begin() + Selected);
    // After a delete the row before becomes selected. Deleting the first row keeps index 0, which
    // is now the former second row, and an emptied list has no selection.
    if (Rows.empty())
        Selected = -1;
    else if (Selected > 0)
        --Selected;
    return true;
}

void TSequenceSteps::RelinkWaitSteps() {
    // The name of code 1002 is looked up once for all wait steps.
    const std::string name = SequenceCommandName(WaitForApplicationCode);
    for (size_t i = 0; i < Rows.size(); ++i) {
        TStepRow& wait = Rows[i];
        // Only rows whose number reads as 1002 are relinked; all other rows are left as they are.
        if (vcl::StrToIntDef(wait.Number, 0) != WaitForApplicationCode) continue;
        const TStepRow* target = nullptr;
        // j starts at i and is decremented before use, so it walks from i-1 down to 0 without the
        // unsigned index wrapping. The first match is the nearest earlier step.
        for (size_t j = i; j-- > 0;)
            if (RunsApplication(Rows[j])) {
                target = &Rows[j];
                break;
            }
        std::string title, cronType;
        if (target) {
            // A linked wait step is always made a command row again.
            wait.File = CommandStepMark;
            // The link is the target's file only while that file can be read, and the target's
            // title then goes between the parentheses.
            if (ReadEvent(target->File, title, cronType)) {
                wait.Parameter = target->File;
            } else {
                // An unreadable target gives the caption "name()" and no link.
                title.clear();
                wait.Parameter.clear();
            }
            wait.Caption = name + "(" + title + ")";
        } else {
            wait.Caption = name + "(?\?\?)";
            // An earlier link is kept for as long as its event is there.
            if (!wait.Parameter.empty() && !ReadEvent(wait.Parameter, title, cronType))
                wait.Parameter.clear();
        }
    }
}

void TSequenceSteps::Load(const std::vector<TSequenceStep>& stored) {
    Rows.clear();
    // Clearing and unselecting first makes every add below, with insert false, append at the end.
    // Each add selects its row, so after loading the last row is selected, or none when stored is
    // empty.
    Selected = -1;
    for (const TSequenceStep& step : stored) {
        // For a command, the second field is the code and the rest is its parameter. For an event,
        // the first field is the file, the second its number and the rest the parameter. Passing
        // empty captions lets both kinds be named anew.
        if (step.IsCommand())
            AddCommandStep("", step.Rest, false, step.Second);
        else
            AddEventStep("", step.First, false, step.Rest, vcl::StrToIntDef(step.Second, 0));
    }
    // Relinking runs once, after all rows are in, so each wait step can find a Run Application
    // step stored before it.
    RelinkWaitSteps();
}

std::vector<TSequenceStep> TSequenceSteps::Stored() const {
    std::vector<TSequenceStep> stored;
    stored.reserve(Rows.size());
    // Captions are not stored; Load rebuilds them from the three fields.
    for (const TStepRow& row : Rows)
        stored.push_back({row.File, row.Number, row.Parameter});
    return stored;
}

} // namespace scheduler
