// Timed waits on the monotonic clock, for the host's pauses and key waits. Engines now and then
// fire a long timer late (Firefox by up to a second at 9 s, while timers of a second or two were
// on time), so a long wait is a chain of short timers, each aimed at the time left. And the work
// the page does once a frame.

// The longest single timer of a wait, in ms.
export const kTimerStep = 1000;

const kPageClock = {
  now: () => performance.now(),
  set: (step, ms) => setTimeout(step, ms),
  clear: (timer) => clearTimeout(timer),
};

// Calls `done` once `ms` milliseconds have passed on `clock`; returns a function that cancels
// it. Less than a millisecond left counts as none: a timer that fires a little early is not
// followed by one of the engine's shortest, which may be 4 ms.
export function afterTime(ms, done, clock = kPageClock) {
  const end = clock.now() + ms;
  let timer = 0;
  const step = () => {
    const left = end - clock.now();
    if (left < 1) done();
    else timer = clock.set(step, Math.min(left, kTimerStep));
  };
  timer = clock.set(step, Math.min(ms, kTimerStep));
  return () => clock.clear(timer);
}

const frameTasks = [];

// Runs `task` at the next animation frame, with every other task asked for before it, in order,
// from one frame callback: the screen's drawing and the keys that follow a present share it.
export function atNextFrame(task) {
  if (frameTasks.push(task) > 1) return;
  requestAnimationFrame(() => {
    for (const next of frameTasks.splice(0)) next();
  });
}
