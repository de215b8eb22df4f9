#include "lab/LabProcesses.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#ifdef SLICEFALL_LAB_MPI
#include <mpi.h>
#endif

namespace slicefall {

#ifdef SLICEFALL_LAB_MPI

namespace {

// Started by mpirun (or a launcher that speaks its protocol, as Slurm's srun does): a process
// started by hand stays one process, with nothing of MPI set up.
bool Launched() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK"}) {
        if (std::getenv(name) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

LabProcesses::LabProcesses(int& argc, char**& argv) : _mpi(Launched()) {
    if (!_mpi) {
        return;
    }
    MPI_Init(&argc, &argv);
    MPI_Comm_rank(MPI_COMM_WORLD, &_rank);
    MPI_Comm_size(MPI_COMM_WORLD, &_count);
    MPI_Comm local;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, _rank, MPI_INFO_NULL, &local);
    MPI_Comm_size(local, &_onThisMachine);
    MPI_Comm_free(&local);
}

LabProcesses::~LabProcesses() {
    if (_mpi) {
        MPI_Finalize();
    }
}

std::vector<std::string> LabProcesses::GatherToFirst(const std::string& text) const {
    if (!_mpi) {
        return {text};
    }
    // Open MPI spins while it waits: a process done before the others waits asleep, so that
    // the run's CPU time is its games' alone.
    MPI_Request everyoneDone;
    MPI_Ibarrier(MPI_COMM_WORLD, &everyoneDone);
    for (int done = 0; MPI_Test(&everyoneDone, &done, MPI_STATUS_IGNORE), done == 0;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int length = static_cast<int>(text.size());
    std::vector<int> lengths(_rank == 0 ? _count : 0);
    MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
    std::vector<int> offsets(lengths.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        offsets[i] = static_cast<int>(total);
        total += static_cast<std::size_t>(lengths[i]);
    }
    std::string all(total, '\0');
    MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(),
                MPI_CHAR, 0, MPI_COMM_WORLD);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        texts.push_back(all.substr(static_cast<std::size_t>(offsets[i]),
                                   static_cast<std::size_t>(lengths[i])));
    }
    return texts;
}

void LabProcesses::Abort(int status) const {
    if (_mpi) {
        MPI_Abort(MPI_COMM_WORLD, status);
    }
    std::exit(status);
}

#else

LabProcesses::LabProcesses(int&, char**&) {}

LabProcesses::~LabProcesses() = default;

std::vector<std::string> LabProcesses::GatherToFirst(const std::string& text) const {
    return {text};
}

void LabProcesses::Abort(int status) const {
    std::exit(status);
}

#endif

}  // namespace slicefall
