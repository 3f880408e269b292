/*
 * Reads the tab-separated parameter table once and hands every caller the same rows, ending the
 * test program if a row has the wrong field count or id or if there are no rows.
 */
#include "tests/support/expected_parameters.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    // An empty field after the last tab is not produced, so a row ending in a tab comes out one
    // field short.
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

std::vector<ExpectedParameter> read() {
    std::ifstream in(DARURIV_PARAMETER_CONTRACT);
    std::vector<ExpectedParameter> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = fieldsOf(line);
        // The id must equal the number of rows already read, so ids run 0, 1, 2 without gaps and
        // index the vector.
        if (f.size() != 9 || std::stoul(f[0]) != rows.size()) {
            std::fprintf(stderr, "%s: a row out of place: %s\n", DARURIV_PARAMETER_CONTRACT,
                         line.c_str());
            std::abort();
        }
        rows.push_back({uint32_t(std::stoul(f[0])), f[1], f[2], f[3], std::stod(f[4]),
                        std::stod(f[5]), std::strtof(f[6].c_str(), nullptr), f[7], f[8]});
    }
    if (rows.empty()) {
        std::fprintf(stderr, "no parameters in %s\n", DARURIV_PARAMETER_CONTRACT);
        std::abort();
    }
    return rows;
}

} // namespace

const std::vector<ExpectedParameter>& expectedParameters() {
    static const std::vector<ExpectedParameter> rows = read();
    return rows;
}
