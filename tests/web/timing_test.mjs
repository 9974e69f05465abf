// Timed waits (web/site/timing.js) on a clock the test moves: a long wait is a chain of short
// timers aimed at the time left, so one late timer does not make the wait late.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { afterTime, kTimerStep } from '../../web/site/timing.js';

// A clock whose timers fire `late(ms)` milliseconds after they are due.
function fakeClock(late = () => 0) {
  const clock = { time: 0, timers: [], asked: [] };
  clock.now = () => clock.time;
  clock.set = (step, ms) => {
    clock.asked.push(ms);
    const timer = { at: clock.time + ms + late(ms), step };
    clock.timers.push(timer);
    return timer;
  };
  clock.clear = (timer) => (clock.timers = clock.timers.filter((t) => t !== timer));
  clock.run = () => {
    while (clock.timers.length) {
      const next = clock.timers.shift();
      clock.time = next.at;
      next.step();
    }
  };
  return clock;
}

function waited(ms, clock) {
  let doneAt = null;
  afterTime(ms, () => (doneAt = clock.time), clock);
  clock.run();
  return doneAt;
}

test('a wait ends on time, through timers no longer than a step', () => {
  for (const ms of [0, 1, 250, kTimerStep, 2000, 9142.857]) {
    const clock = fakeClock();
    assert.equal(waited(ms, clock), ms, `${ms} ms`);
    assert.ok(Math.max(...clock.asked) <= kTimerStep, `${ms} ms: ${clock.asked}`);
  }
});

test('a timer that fires late is made up by the ones after it', () => {
  let first = true;
  const clock = fakeClock(() => (first ? ((first = false), 700) : 0));
  assert.equal(waited(9142.857, clock), 9142.857);
});

test('a timer that fires a little early is not followed by another', () => {
  const clock = fakeClock((ms) => (ms === 500 ? -0.4 : 0));
  assert.ok(Math.abs(waited(500, clock) - 500) < 1);
  assert.equal(clock.asked.length, 1);
});

test('a cancelled wait never ends', () => {
  const clock = fakeClock();
  let done = false;
  const cancel = afterTime(3000, () => (done = true), clock);
  clock.time = 1500;
  cancel();
  clock.run();
  assert.equal(done, false);
});
