#pragma once

#include <string>
#include <vector>

namespace slicefall {

// The processes one lab run is shared among: MPI's ranks when the lab is built with MPI and
// started by mpirun, else this process alone.
class LabProcesses {
  public:
    LabProcesses(int& argc, char**& argv);
    ~LabProcesses();
    LabProcesses(const LabProcesses&) = delete;
    LabProcesses& operator=(const LabProcesses&) = delete;

    int Rank() const { return _rank; }
    int Count() const { return _count; }
    // Processes on this machine, this one among them: they share its cores.
    int OnThisMachine() const { return _onThisMachine; }
    // The first process gets every process's text, in rank order; the others get nothing.
    std::vector<std::string> GatherToFirst(const std::string& text) const;
    // A failure in one process ends all of them.
    [[noreturn]] void Abort(int status) const;

  private:
    int _rank = 0;
    int _count = 1;
    int _onThisMachine = 1;
    bool _mpi = false;
};

}  // namespace slicefall
