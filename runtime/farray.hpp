// Fixed-size table, 1-based, first index fastest, contiguous storage.
// Indexing is bounds-checked when assertions are on (Debug and sanitizer builds).
#pragma once

#include <cassert>
#include <cstddef>

namespace rt {

template <typename T, int... N>
class FArray {
    static_assert(sizeof...(N) >= 1, "an FArray needs at least one extent");
    // Extents in declaration order; the first one varies fastest in storage.
    static constexpr int extents_[sizeof...(N)] = {N...};

public:
    static constexpr int rank = sizeof...(N);
    // Product of all extents by a fold expression, 3*4 = 12 for FArray<T,3,4>.
    static constexpr std::size_t count = (std::size_t(1) * ... * std::size_t(N));

    template <typename... I>
    T& operator()(I... idx) {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        // Indices of any integer type are converted to int before the offset is computed.
        return data_[offset(int(idx)...)];
    }
    template <typename... I>
    const T& operator()(I... idx) const {
        static_assert(sizeof...(I) == rank, "wrong number of indices");
        return data_[offset(int(idx)...)];
    }

    // Element k (1-based) in storage order, whatever the rank.
    T& flat(int k) {
        assert(k >= 1 && std::size_t(k) <= count);
        return data_[k - 1];
    }
    const T& flat(int k) const {
        assert(k >= 1 && std::size_t(k) <= count);
        return data_[k - 1];
    }

    // dim is 1-based like the indices, and it is not bounds-checked.
    static constexpr int extent(int dim) { return extents_[dim - 1]; }
    static constexpr std::size_t size() { return count; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + count; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count; }

    void fill(const T& v) {
        for (std::size_t k = 0; k < count; ++k) data_[k] = v;
    }

    // Public with no constructor, so the table can be brace-initialised; a default-constructed one
    // leaves scalar elements uninitialised.
    T data_[count];

private:
    template <typename... I>
    static std::size_t offset(I... idx) {
        const int ix[] = {idx...};
        std::size_t off = 0;
        std::size_t stride = 1;
        for (int d = 0; d < rank; ++d) {
            assert(ix[d] >= 1 && ix[d] <= extents_[d] && "FArray index out of bounds");
            // Each index adds (index-1) times the product of the earlier extents: for extents 3,4,
            // (2,3) gives 1 + 2*3 = 7, the same element as flat(8).
            off += std::size_t(ix[d] - 1) * stride;
            stride *= std::size_t(extents_[d]);
        }
        return off;
    }
};

}  // namespace rt
