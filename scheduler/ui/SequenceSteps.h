// The steps of a sequence of events as the editor's list shows them, apart from
// the window: each step is a caption and the three hidden texts that are stored
// (event file or "sss", type or command code, parameter). Adding, replacing,
// moving and deleting keep one step selected; the wait steps that wait for the
// previous application are linked again to it after every change.
#pragma once

#include "core/EventTexts.h"

#include <functional>
#include <string>
#include <vector>

namespace scheduler {

inline constexpr int MaxSequenceSteps = 20;
inline constexpr int WaitForApplicationCode = 1002;
inline constexpr char CommandStepMark[] = "sss";
inline constexpr char TooManyStepsMessage[] = "Maximum 20 Events in sequence.";

// A row of the sequence list.
struct TStepRow {
    std::string Caption;
    std::string File;      // event file name with extension; "sss" for a command
    std::string Number;    // event type or file number; the command code above 1000
    std::string Parameter; // the stored third field; a command's parameter

    // A command step exactly when the number is above 1000.
    bool IsCommand() const;
    bool operator==(const TStepRow&) const = default;
};

// Reads the title and the type code text of an event file inside the Events
// folder; false when the file is not there.
using TEventFileReader =
    std::function<bool(const std::string& fileName, std::string& title, std::string& cronType)>;

// The command's name, empty for a code without one.
std::string SequenceCommandName(int code);
// The cautions shown after an event was added, in order, by the step's caption.
std::vector<std::string> AddedEventCautions(const std::string& caption);

class TSequenceSteps {
  public:
    explicit TSequenceSteps(TEventFileReader reader);

    std::vector<TStepRow> Rows;
    int Selected = -1; // -1 for none

    // No step may be added to a full list.
    bool Full() const { return static_cast<int>(Rows.size()) >= MaxSequenceSteps; }

    // With insert and a selection the step goes right after the selected one,
    // else to the end; the new step is selected. An empty caption with a file
    // that exists becomes "type: title", and the number its type code.
    void AddEventStep(const std::string& caption, const std::string& fileName, bool insert,
                      const std::string& parameter, int number);
    // The same on the selected step; nothing without a selection.
    void ReplaceEventStep(const std::string& caption, const std::string& fileName,
                          const std::string& parameter, int number);
    // A code that is not empty gives the caption "name(parameter)".
    void AddCommandStep(const std::string& caption, const std::string& parameter, bool insert,
                        const std::string& code);
    void ReplaceCommandStep(const std::string& caption, const std::string& parameter,
                            const std::string& code);
    // True when a step moved or went; the selection follows the step (after a
    // deletion: the step before, or the first).
    bool MoveUp();
    bool MoveDown();
    bool DeleteSelected();

    // Links every "Wait until previous application closes" step to the nearest
    // Run Application step before it. When that event's file is gone the step
    // shows the empty title and keeps no link, so it never waits for an event
    // that is no more; with no such step before it, it shows "(???)".
    void RelinkWaitSteps();

    // The stored rows appended one by one (never more than the stored value
    // holds), then linked.
    void Load(const std::vector<TSequenceStep>& stored);
    // The rows as they are stored.
    std::vector<TSequenceStep> Stored() const;

  private:
    int InsertPlace(bool insert) const;
    TStepRow EventRow(const std::string& caption, const std::string& fileName, const std::string& parameter,
                      int number) const;
    static TStepRow CommandRow(const std::string& caption, const std::string& parameter,
                               const std::string& code);
    bool ReadEvent(const std::string& fileName, std::string& title, std::string& cronType) const;

    TEventFileReader reader_;
};

} // namespace scheduler
