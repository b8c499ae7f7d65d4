/*
 * Runs one formatter on raw argument bits under a chosen control word and compares what it leaves
 * behind with the model. The element's buffer is prepared first, then call_formatter fills an
 * X87Call with the state and result, and model_outcome works out the expected text and bytes from
 * the same bits. The argument stays an integer throughout, so a signalling NaN reaches both sides
 * unchanged.
 */
#include "formatter_check.h"

#include <string.h>

#include "check.h"

bool check_formatter_call(bench::GaugeHost &host, const ModelledReadout &readout, uint64_t argument_bits,
                          uint16_t control) {
    StringElement &element = *readout.element;
    element.text = host.text_buffer(&element);
    // The nonzero fill keeps text from an earlier call from passing for this one's.
    memset(element.text, 0x55, bench::GaugeHost::text_buffer_size);

    X87Call call{};
    // Low word first: 450.0, 0x407C200000000000, becomes 0x00000000 and 0x407C2000.
    call.argument[0] = static_cast<uint32_t>(argument_bits);
    call.argument[1] = static_cast<uint32_t>(argument_bits >> 32);
    call.control = control;
    call_in_progress.readout = readout.name;
    call_in_progress.call = &call;
    call_formatter(element.callback, call);
    // The record is a local, so the fault handler must not find a pointer to it after this
    // function returns.
    call_in_progress.call = nullptr;

    const ModelOutcome want = model_outcome(readout.kind, argument_bits);
    const unsigned long high = call.argument[1], low = call.argument[0];
    bool ok = check((call.status_after & x87_flag_bits) == 0,
                    "%s, %08lx%08lx, control %#06x: status word %#06x afterwards", readout.name, high, low,
                    control, call.status_after);
    // &= does not short-circuit, so one bad call reports each mismatch.
    ok &= check(call.control_after == control, "%s, %08lx%08lx, control %#06x: control word %#06x afterwards",
                readout.name, high, low, control, call.control_after);
    ok &= check(tag_after(call) == 0xFFFF, "%s, %08lx%08lx, control %#06x: tag word %#06x once the result is off",
                readout.name, high, low, control, tag_after(call));
    ok &= check(strcmp(element.text, want.text.c_str()) == 0,
                "%s, %08lx%08lx, control %#06x: text \"%s\", expected \"%s\"", readout.name, high, low, control,
                element.text, want.text.c_str());
    // Bytes are compared because a NaN never equals itself and -0 equals +0. 450.0 prints as
    // 4007:e100000000000000.
    if (!check(memcmp(call.result, want.result, sizeof call.result) == 0,
               "%s, %08lx%08lx, control %#06x: result %04x:%08lx%08lx, expected %04x:%08lx%08lx", readout.name,
               high, low, control, call.result[9] << 8 | call.result[8],
               static_cast<unsigned long>(call.result[7] << 24 | call.result[6] << 16 | call.result[5] << 8 |
                                          call.result[4]),
               static_cast<unsigned long>(call.result[3] << 24 | call.result[2] << 16 | call.result[1] << 8 |
                                          call.result[0]),
               want.result[9] << 8 | want.result[8],
               static_cast<unsigned long>(want.result[7] << 24 | want.result[6] << 16 | want.result[5] << 8 |
                                          want.result[4]),
               static_cast<unsigned long>(want.result[3] << 24 | want.result[2] << 16 | want.result[1] << 8 |
                                          want.result[0])))
        ok = false;
    return ok;
}
