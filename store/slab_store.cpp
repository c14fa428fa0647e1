#include "store/slab_store.hpp"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "model/constant_tables.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int kDoubles = 11536;  // double-precision values of a record
constexpr int kInts = 15360;     // 32-bit integers after them

static_assert(sizeof(int) == sizeof(std::int32_t), "the record holds 32-bit integers");

// Work tables of this file, owned by the run context.
struct SlabStoreWork {
    // One record: all doubles first, then all integers.
    double dbuf[kDoubles];
    std::int32_t ibuf[kInts];
};

// Visits the stored stretches of the working model in record order: f(pointer, count).
// A null pointer stands for reserved words, always 0.
template <typename F>
void each_double(RunContext& ctx, F f) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    f(&slab.LX, 1);
    f(&slab.LY, 1);
    f(&slab.E, 1);
    f(&slab.NU, 1);
    f(&slab.H, 1);
    f(&slab.DET, 1);
    f.constant(SGN.data(), SGN.size());
    f(slab.RX.data(), slab.RX.size());
    f(slab.RY.data(), slab.RY.size());
    f(slab.GEO.data(), slab.GEO.size());
    f(slab.PL1.data(), slab.PL1.size());
    f(slab.PL2.data(), slab.PL2.size());
    f(slab.WT.data(), slab.WT.size());
    f(slab.KINT.data(), slab.KINT.size());
    f(slab.RINT.data(), slab.RINT.size());
    f(slab.XY.data(), slab.XY.size());
    f(&slab.TCOEF, 1);
    f(&slab.TGRAD, 1);
    f(loads.QUZ.data(), loads.QUZ.size());
    f(&loads.Q, 1);
    f(&loads.Q0, 1);
    f(&loads.X1, 1);
    f(&loads.Y1, 1);
    f(&loads.X2, 1);
    f(&loads.Y2, 1);
    f(loads.DIST.data(), loads.DIST.size());
    f(loads.CIRC.data(), loads.CIRC.size());
    f(loads.ELQ.data(), loads.ELQ.size());
    f(loads.PN.data(), loads.PN.size());
}

template <typename F>
void each_int(RunContext& ctx, F f) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    f(&slab.NX, 1);
    f(&slab.NY, 1);
    f(&slab.NN, 1);
    f(&slab.NX2, 1);
    f(&slab.NY2, 1);
    f(slab.ISYM.data(), slab.ISYM.size());
    f(&slab.IUZ, 1);
    f(&slab.NNS, 1);
    f(slab.NBAND.data(), slab.NBAND.size());
    f(&slab.NE, 1);
    f(&slab.M3, 1);
    f(&slab.NCLS, 1);
    f.constant(VAB.data(), VAB.size());
    f(&loads.IDRUH, 1);
    f(&loads.INOD, 1);
    f(&loads.NLOAD, 1);
    f(slab.NSTAR.data(), slab.NSTAR.size());
    f(slab.NTYPE.data(), slab.NTYPE.size());
    f(slab.IEQ.data(), slab.IEQ.size());
    f(static_cast<int*>(nullptr), 2);
    f(&slab.IPRINT, 1);
    f(loads.LFLAG.data(), loads.LFLAG.size());
    f(slab.NTAB.data(), slab.NTAB.size());
    f(&slab.INEROV, 1);
    f(static_cast<int*>(nullptr), 1);
    f.constant(NTAB0.data(), NTAB0.size());
    f(slab.KLASS.data(), slab.KLASS.size());
    f(slab.KEY.data(), slab.KEY.size());
    f(slab.KDIFF.data(), slab.KDIFF.size());
    f(slab.KLS.data(), slab.KLS.size());
    f(static_cast<int*>(nullptr), 1);
}

// Copies stretches one after the other into the record buffer buf from position at on;
// reserved words go in as zeros, constant tables as they are.
template <typename T>
struct Packer {
    T* buf;
    std::size_t& at;
    void operator()(const T* p, std::size_t n) {
        if (p) std::memcpy(buf + at, p, n * sizeof(T));
        else std::memset(buf + at, 0, n * sizeof(T));
        at += n;
    }
    void constant(const T* p, std::size_t n) { (*this)(p, n); }
};

// Copies stretches one after the other out of the record buffer buf from position at on;
// reserved words and the stored copies of the constant tables are passed over.
template <typename T>
struct Unpacker {
    const T* buf;
    std::size_t& at;
    void operator()(T* p, std::size_t n) {
        if (p) std::memcpy(p, buf + at, n * sizeof(T));
        at += n;
    }
    void constant(const T*, std::size_t n) { at += n; }
};

}  // namespace

void SAVDAT(RunContext& ctx, int IS, int IMODE) {
    auto& work = ctx.work.get<SlabStoreWork>(WorkSlot::SlabStore);
    auto& dbuf = work.dbuf;
    auto& ibuf = work.ibuf;
    std::size_t nd = 0, ni = 0;
    if (IMODE < 1) {
        each_double(ctx, Packer<double>{dbuf, nd});
        each_int(ctx, Packer<std::int32_t>{ibuf, ni});
        assert(nd == kDoubles && ni == kInts);
        rt::write_direct(unit::SLABSAVE, IS, {rt::ConstBytes{dbuf, sizeof dbuf}, rt::ConstBytes{ibuf, sizeof ibuf}});
    } else {
        rt::read_direct(unit::SLABSAVE, IS, {rt::MutBytes{dbuf, sizeof dbuf}, rt::MutBytes{ibuf, sizeof ibuf}});
        each_double(ctx, Unpacker<double>{dbuf, nd});
        each_int(ctx, Unpacker<std::int32_t>{ibuf, ni});
        assert(nd == kDoubles && ni == kInts);
    }
}
