#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace slicefall::testing {

// What happened, in order, across behaviours and routines.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// A behaviour that writes each hook into a journal and can run a step of the test's own.
class Recorder : public Behaviour {
  public:
    Recorder(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    std::function<void(Recorder&)> onFrame;
    std::function<void(Recorder&)> onCreate;

    void Write(const std::string& what) { _journal.Add(_label + "." + what); }

  protected:
    void OnCreate() override {
        Write("Create");
        if (onCreate) {
            onCreate(*this);
        }
    }
    void OnEnable() override { Write("Enable"); }
    void OnStart() override { Write("Start"); }
    void OnFrame() override {
        Write("Frame");
        if (onFrame) {
            onFrame(*this);
        }
    }
    void OnAfterFrame() override { Write("After"); }
    void OnDisable() override { Write("Disable"); }
    void OnDestroy() override { Write("Destroy"); }
    void OnQuit() override { Write("Quit"); }

  private:
    Journal& _journal;
    std::string _label;
};

}  // namespace slicefall::testing
