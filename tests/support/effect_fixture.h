// A test that owns one instance of the module, made through its entry point.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/host.h"

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.module.loaded()) << "cannot load " << modulePath();
        effect = host.create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override { host.destroy(effect); }

    // A new instance in place of the current one.
    void renew() {
        host.destroy(effect);
        effect = host.create();
        ASSERT_NE(effect, nullptr);
    }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) {
        return host.dispatch(effect, opcode, index, value, ptr, opt);
    }
    void set(int32_t index, float value) { effect->setParameter(effect, index, value); }
    float get(int32_t index) { return effect->getParameter(effect, index); }

    TestHost host;
    AEffect* effect = nullptr;
};
