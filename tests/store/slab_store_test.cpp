// The slab model store: a record brings the model back bit for bit, its layout at byte level,
// and what a restore leaves alone.
#include "tests/support/context_test.hpp"
#include "model/constant_tables.hpp"
#include "model//run_context.hpp"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "store/slab_store.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

// The unit is opened with a record length of 220000, and the file-size check below shows each
// record takes 880000 bytes, four per unit of that length.
constexpr long long kRecord = 4LL * 220000;  // bytes per record
// The record's 11536 doubles take 92288 bytes, so the integer part starts right after them; PN(6,
// 441) at 8*11535 is the last double.
constexpr long long kIntStart = 8LL * 11536;  // byte offset of the integer part

// memcpy reads the eight bytes in host byte order without alignment or aliasing trouble; the
// caller must keep offset + 8 within the string, since nothing here checks it.
double double_at(const std::string& bytes, long long offset) {
    double v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

std::int32_t int_at(const std::string& bytes, long long offset) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Fills every stored quantity with values that differ from each other and from every other seed.
class Filler {
public:
    // Seed 1.0 gives doubles 1.0 + 1/1024, 1.0 + 2/1024, … and integers 100001, 100002, …; seed
    // 50.0 starts the integers at 5000001.
    explicit Filler(double seed) : d_(seed), i_(int(seed) * 100000) {}
    // d_ grows before it is assigned, so the first double is seed + 1/1024, never the seed itself;
    // steps of 1/1024 are exact in binary.
    void operator()(double& v) { v = d_ += 1.0 / 1024; }
    void operator()(int& v) { v = ++i_; }
    // Arrays are filled element by element in FArray's iteration order, each element taking the
    // next value of the running sequence.
    template <typename T, int... N>
    void operator()(rt::FArray<T, N...>& a) {
        for (T& v : a) (*this)(v);
    }

private:
    double d_;
    int i_;
};

// The values depend on the seed and on the call order below, so the same seed always yields the
// same model.
void fill_stored(RunContext& ctx, double seed) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    Filler f(seed);
    SlabModel& m = slab;
    LoadTables& l = loads;
    // E0, NU0, IRES, DMAT and QQ are left out here; the tests use exactly these to show what a
    // restore does not touch.
    f(m.LX), f(m.LY), f(m.E), f(m.NU), f(m.H), f(m.DET), f(m.RX), f(m.RY), f(m.GEO), f(m.PL1), f(m.PL2);
    f(m.WT), f(m.KINT), f(m.RINT), f(m.XY), f(m.TCOEF), f(m.TGRAD);
    f(l.QUZ), f(l.Q), f(l.Q0), f(l.X1), f(l.Y1), f(l.X2), f(l.Y2), f(l.DIST), f(l.CIRC), f(l.ELQ), f(l.PN);
    f(m.NX), f(m.NY), f(m.NN), f(m.NX2), f(m.NY2), f(m.ISYM), f(m.IUZ), f(m.NNS), f(m.NBAND), f(m.NE), f(m.M3);
    f(m.NCLS), f(l.IDRUH), f(l.INOD), f(l.NLOAD), f(m.NSTAR), f(m.NTYPE), f(m.IEQ), f(m.IPRINT);
    f(l.LFLAG), f(m.NTAB), f(m.INEROV), f(m.KLASS), f(m.KEY), f(m.KDIFF), f(m.KLS);
}

// Every stored quantity equal bit for bit.
void expect_same_stored(RunContext& ctx, const SlabModel& m, const LoadTables& l) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    // memcmp over sizeof a compares the whole object, arrays included, byte for byte, so even a
    // -0.0 against 0.0 counts as a difference.
    auto same = [&](const auto& a, const auto& b, const char* name) {
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << name;
    };
    same(slab.LX, m.LX, "LX"), same(slab.LY, m.LY, "LY"), same(slab.E, m.E, "E"), same(slab.NU, m.NU, "NU");
    same(slab.H, m.H, "H"), same(slab.DET, m.DET, "DET"), same(slab.RX, m.RX, "RX");
    same(slab.RY, m.RY, "RY"), same(slab.GEO, m.GEO, "GEO"), same(slab.PL1, m.PL1, "PL1");
    same(slab.PL2, m.PL2, "PL2"), same(slab.WT, m.WT, "WT"), same(slab.KINT, m.KINT, "KINT");
    same(slab.RINT, m.RINT, "RINT"), same(slab.XY, m.XY, "XY"), same(slab.TCOEF, m.TCOEF, "TCOEF");
    same(slab.TGRAD, m.TGRAD, "TGRAD"), same(loads.QUZ, l.QUZ, "QUZ"), same(loads.Q, l.Q, "Q");
    same(loads.Q0, l.Q0, "Q0"), same(loads.X1, l.X1, "X1"), same(loads.Y1, l.Y1, "Y1"), same(loads.X2, l.X2, "X2");
    same(loads.Y2, l.Y2, "Y2"), same(loads.DIST, l.DIST, "DIST"), same(loads.CIRC, l.CIRC, "CIRC");
    same(loads.ELQ, l.ELQ, "ELQ"), same(loads.PN, l.PN, "PN");
    same(slab.NX, m.NX, "NX"), same(slab.NY, m.NY, "NY"), same(slab.NN, m.NN, "NN"), same(slab.NX2, m.NX2, "NX2");
    same(slab.NY2, m.NY2, "NY2"), same(slab.ISYM, m.ISYM, "ISYM"), same(slab.IUZ, m.IUZ, "IUZ");
    same(slab.NNS, m.NNS, "NNS"), same(slab.NBAND, m.NBAND, "NBAND"), same(slab.NE, m.NE, "NE");
    same(slab.M3, m.M3, "M3"), same(slab.NCLS, m.NCLS, "NCLS");
    same(loads.IDRUH, l.IDRUH, "IDRUH"), same(loads.INOD, l.INOD, "INOD"), same(loads.NLOAD, l.NLOAD, "NLOAD");
    same(slab.NSTAR, m.NSTAR, "NSTAR"), same(slab.NTYPE, m.NTYPE, "NTYPE"), same(slab.IEQ, m.IEQ, "IEQ");
    same(slab.IPRINT, m.IPRINT, "IPRINT"), same(loads.LFLAG, l.LFLAG, "LFLAG"), same(slab.NTAB, m.NTAB, "NTAB");
    same(slab.INEROV, m.INEROV, "INEROV");
    same(slab.KLASS, m.KLASS, "KLASS"), same(slab.KEY, m.KEY, "KEY"), same(slab.KDIFF, m.KDIFF, "KDIFF");
    same(slab.KLS, m.KLS, "KLS");
}

class SlabStore : public ContextTest {
protected:
    TempFolder tmp;
    // The shared model is put back after each test: other suites rely on its constant tables.
    static SlabModel kept_slab, copy_slab;
    static LoadTables kept_loads, copy_loads;

    void SetUp() override {
        kept_slab = slab;
        kept_loads = loads;
        // Unit 40, file "slabsave", unformatted and direct access; SAVDAT stores and restores
        // through this unit, as the failure message checked last names it.
        rt::open(40, "slabsave", rt::Form::Unformatted, rt::Access::Direct, 220000);
    }
    void TearDown() override {
        // Closing first releases the file before the shared model is put back.
        rt::close_all();
        slab = kept_slab;
        loads = kept_loads;
    }
};

SlabModel SlabStore::kept_slab, SlabStore::copy_slab;
LoadTables SlabStore::kept_loads, SlabStore::copy_loads;

TEST_F(SlabStore, StoreThenRestoreIsBitForBit) {
    fill_stored(ctx, 1.0);
    copy_slab = slab;
    copy_loads = loads;
    slab.E0 = 250.0;
    slab.NU0 = 0.3;
    slab.IRES = 1;
    slab.DMAT(2, 2) = 4.5;
    loads.QQ(3) = 0.125;
    // SAVDAT's second argument is the record number; 0 as the third stores the model, 1 restores
    // it.
    SAVDAT(ctx, 1, 0);

    // A second seed makes every stored quantity differ, so only a correct restore can bring back
    // the seed-1 values.
    fill_stored(ctx, 50.0);  // everything stored now differs
    slab.E0 = 80.0;
    slab.NU0 = 0.45;
    SAVDAT(ctx, 1, 1);
    expect_same_stored(ctx, copy_slab, copy_loads);
    // Not part of the record: these keep what they held before the restore.
    EXPECT_EQ(slab.E0, 80.0);
    EXPECT_EQ(slab.NU0, 0.45);
    EXPECT_EQ(slab.IRES, 1);
    EXPECT_EQ(slab.DMAT(2, 2), 4.5);
    EXPECT_EQ(loads.QQ(3), 0.125);
}

TEST_F(SlabStore, RecordLayoutAtByteLevel) {
    fill_stored(ctx, 3.0);
    SAVDAT(ctx, 2, 0);
    rt::close(40);
    const std::string file = file_text("slabsave");
    // Only record 2 was written, yet the file holds two records: direct access places it at byte
    // 880000.
    ASSERT_EQ((long long)file.size(), 2 * kRecord);
    const std::string rec = file.substr(std::size_t(kRecord));
    const long long i0 = kIntStart;
    // doubles at 8*(position-1)
    EXPECT_EQ(double_at(rec, 0), slab.LX);
    EXPECT_EQ(double_at(rec, 8 * 5), slab.DET);
    EXPECT_EQ(double_at(rec, 8 * 12), slab.RX(1));
    EXPECT_EQ(double_at(rec, 8 * 605), slab.KINT(1, 1, 1));
    EXPECT_EQ(double_at(rec, 8 * 5540), slab.TCOEF);
    EXPECT_EQ(double_at(rec, 8 * 5983), loads.Q);
    EXPECT_EQ(double_at(rec, 8 * 6430), loads.CIRC(1, 1));
    EXPECT_EQ(double_at(rec, 8 * 6490), loads.ELQ(1, 1));
    EXPECT_EQ(double_at(rec, 8 * 11535), loads.PN(6, 441));
    // integers at 92288 + 4*(position-1)
    EXPECT_EQ(int_at(rec, i0), slab.NX);
    EXPECT_EQ(int_at(rec, i0 + 4 * 24), loads.IDRUH);
    EXPECT_EQ(int_at(rec, i0 + 4 * 26), loads.NLOAD);
    EXPECT_EQ(int_at(rec, i0 + 4 * 1352), slab.IPRINT);
    EXPECT_EQ(int_at(rec, i0 + 4 * 1353), loads.LFLAG(1, 1));
    EXPECT_EQ(int_at(rec, i0 + 4 * 13352), loads.LFLAG(800, 15));
    EXPECT_EQ(int_at(rec, i0 + 4 * 13503), slab.INEROV);
    // Word 13506 of the integer part holds NTAB0(1, 1), not a field of the slab model.
    EXPECT_EQ(int_at(rec, i0 + 4 * 13505), NTAB0(1, 1));
    EXPECT_EQ(int_at(rec, i0 + 4 * 15358), slab.KLS(100));
    // reserved words 1351, 1352, 13505 and 15360 hold 0, and so does the padding
    for (long long pos : {1351, 1352, 13505, 15360}) EXPECT_EQ(int_at(rec, i0 + 4 * (pos - 1)), 0) << pos;
    // From integer position 15361 to the end of the 880000-byte record every byte is zero.
    EXPECT_EQ(rec.find_first_not_of('\0', std::size_t(i0 + 4 * 15360)), std::string::npos);
    // record 1 was never written: zero bytes
    EXPECT_EQ(file.substr(0, std::size_t(kRecord)).find_first_not_of('\0'), std::string::npos);
}

// Records are read by number, not by the last one written: slab 1 stored after slab 2 must not
// change what record 2 brings back.
TEST_F(SlabStore, RestoringOneSlabAfterStoringAnother) {
    fill_stored(ctx, 2.0);
    copy_slab = slab;
    copy_loads = loads;
    SAVDAT(ctx, 2, 0);
    fill_stored(ctx, 7.0);
    SAVDAT(ctx, 1, 0);
    slab.E0 = 123.0;
    slab.NU0 = 0.2;
    SAVDAT(ctx, 2, 1);
    expect_same_stored(ctx, copy_slab, copy_loads);
    EXPECT_EQ(slab.E0, 123.0);
    EXPECT_EQ(slab.NU0, 0.2);
}

// Record 3 lies past the end of a one-record file, so the restore fails with the input/output
// status and names the unit and file.
TEST_F(SlabStore, RestoringARecordNeverStoredIsAnInputOutputError) {
    fill_stored(ctx, 1.0);
    SAVDAT(ctx, 1, 0);
    try {
        SAVDAT(ctx, 3, 1);
        FAIL() << "record 3 was restored";
    } catch (const rt::Failure& f) {
        EXPECT_EQ(f.status(), rt::kExitIoError);
        EXPECT_NE(std::string(f.what()).find("unit 40, file \"slabsave\""), std::string::npos) << f.what();
    }
}

}  // namespace
