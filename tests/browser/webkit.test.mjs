// The engine tests (engine_tests.mjs) in WebKitGTK, the engine of every iPhone browser.
import { engineTests } from './engine_tests.mjs';

engineTests('webkit');
