// The engine tests (engine_tests.mjs) in Firefox ESR.
import { engineTests } from './engine_tests.mjs';

engineTests('firefox');
