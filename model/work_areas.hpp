// Work areas private to one source file each (scratch tables of a routine family), allocated on
// first use and owned by the run context, so that no routine keeps state outside the context.
#pragma once

#include <array>

// One slot per source file that keeps private work tables.
enum class WorkSlot {
    BlockSolver,
    CircleLoads,
    Contact,
    HalfSpaceRecords,
    InputEcho,
    QuadrilateralLoads,
    ResultTables,
    SlabInteraction,
    SlabStore,
    SlabnetRun,
    Count
};

class WorkAreas {
public:
    WorkAreas() = default;
    WorkAreas(const WorkAreas&) = delete;
    WorkAreas& operator=(const WorkAreas&) = delete;
    ~WorkAreas() {
        for (Slot& s : slots_)
            if (s.ptr) s.destroy(s.ptr);
    }
    // The work area of a slot, value-initialised (zero) on first use. Each slot has one type.
    template <typename T>
    T& get(WorkSlot slot) {
        Slot& s = slots_[static_cast<int>(slot)];
        if (!s.ptr) {
            s.ptr = new T();
            s.destroy = [](void* p) { delete static_cast<T*>(p); };
        }
        return *static_cast<T*>(s.ptr);
    }

private:
    struct Slot {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    std::array<Slot, static_cast<int>(WorkSlot::Count)> slots_{};
};
