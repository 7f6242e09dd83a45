#include "run/IdFilter.h"

void IdFilter::reset() {
    m_table.assign(1, false);
    m_table.shrink_to_fit();
    m_high = 0;
}

void IdFilter::prepare(int maxId) {
    // A negative maximum (an empty or odd range) still leaves the one entry of no list.
    const int high = maxId > 0 ? maxId : 0;
    m_table.assign(std::size_t(high) + 1, false);
    m_high = high;
}

void IdFilter::mark(int id) {
    if (id >= 0 && id < size())
        m_table[std::size_t(id)] = true;
}
