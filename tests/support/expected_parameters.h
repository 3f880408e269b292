// The parameters as every test expects them: the contract in
// tests/support/parameters.tsv, read once. Written by hand, never derived
// from the plug-in's own table, so that a change there shows as a failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ExpectedParameter {
    uint32_t id; // the VST index and the CLAP id
    std::string name;
    std::string vstLabel;
    std::string symbol; // LV2 and CLAP
    double minimum, maximum;
    float defaultValue; // the float nearest the decimal written
    std::string vstDefaultText;
    std::string clapDefaultText; // before activation
};

// Every parameter in id order; a test that finds no table fails at once.
const std::vector<ExpectedParameter>& expectedParameters();
