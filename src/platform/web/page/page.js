// The page around the show: loads the data folder into the program's file system, offers the start
// screen, passes keys on, keeps the canvas enlarged by whole numbers, plays the music the program
// decodes, and shows failures, the frame rate at the end, and the bench's figure.
'use strict';

const query = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);
const frameWidth = 320, frameHeight = 240;

// The largest whole enlargement that fits, in device pixels, so that every frame pixel is a square of
// whole screen pixels.
function fitCanvas() {
  const canvas = element('frame');
  const ratio = window.devicePixelRatio || 1;
  const fullScreen = document.fullscreenElement != null;
  const roomWidth = window.innerWidth * ratio;
  const roomHeight = (window.innerHeight - (fullScreen ? 0 : 90)) * ratio;
  const scale = Math.max(1, Math.floor(Math.min(roomWidth / frameWidth, roomHeight / frameHeight)));
  canvas.style.width = (frameWidth * scale / ratio) + 'px';
  canvas.style.height = (frameHeight * scale / ratio) + 'px';
}

// The music: chunks of 16-bit stereo decoded by the program, played back to back on the page's audio
// clock a quarter of a second ahead. An analyser on the output keeps the level of the first five seconds.
const audio = {
  context: null,
  analyser: null,
  rate: 0,
  next: 0,
  first: -1,
  sources: new Set(),
  lead: 0.25,
  measureSeconds: 5,
  squares: 0,
  samples: 0,
  window: null,

  // On the visitor's gesture: browsers start sound only then.
  prepare() {
    if (!this.context) {
      try {
        this.context = new AudioContext({ sampleRate: 22050 });
      } catch (e) {
        this.context = new AudioContext();
      }
      this.analyser = this.context.createAnalyser();
      this.analyser.fftSize = 2048;
      this.window = new Float32Array(this.analyser.fftSize);
      this.analyser.connect(this.context.destination);
    }
    this.context.resume();
  },
  open(rate) {
    if (!this.context) return false;
    this.rate = rate;
    this.next = 0;
    this.first = -1;
    this.squares = 0;
    this.samples = 0;
    return true;
  },
  framesWanted() {
    const now = this.context.currentTime;
    const queued = Math.max(0, this.next - now);
    return Math.max(0, Math.ceil((this.lead - queued) * this.rate));
  },
  queue(samples, frames) {
    const context = this.context;
    const buffer = context.createBuffer(2, frames, this.rate);
    const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    for (let i = 0; i < frames; i++) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.analyser);
    // Behind the output's clock (a hidden tab, a slow frame): the music goes on from now.
    if (this.next < context.currentTime) this.next = context.currentTime;
    if (this.first < 0) this.first = this.next;
    source.start(this.next);
    this.next += frames / this.rate;
    this.sources.add(source);
    source.onended = () => this.sources.delete(source);
  },
  close() {
    for (const source of this.sources) source.stop();
    this.sources.clear();
    this.rate = 0;
  },
  // Called every animation frame: adds the output's last samples while within the first seconds.
  measure() {
    if (!this.context || this.first < 0) return;
    const time = this.context.currentTime;
    if (time < this.first || time > this.first + this.measureSeconds) return;
    this.analyser.getFloatTimeDomainData(this.window);
    for (const v of this.window) this.squares += v * v;
    this.samples += this.window.length;
  },
  // The level measured, in dB of full scale (RMS), and how many seconds of output it covers.
  level() {
    const seconds = this.first < 0 ? 0 : Math.min(this.measureSeconds, this.context.currentTime - this.first);
    return { state: this.context ? this.context.state : 'none', seconds,
      db: this.samples > 0 ? 10 * Math.log10(this.squares / this.samples) : -Infinity };
  },
};

const page = {
  canvas: null,
  context: null,
  image: null,
  audio,
  problems: [],
  failed: false,
  playing: false,
  // The program's page state (web_page_create), passed to every entry point.
  program: 0,

  status(text) { element('status').textContent = text; },
  show(id, visible) { element(id).hidden = !visible; },

  // The program's fatal message, with the data files that could not be loaded.
  fail(text) {
    if (this.failed) return;
    this.failed = true;
    this.playing = false;
    const lines = [text].concat(this.problems);
    element('reason').textContent = lines.join('\n');
    this.show('start', false);
    this.show('end', false);
    this.show('message', true);
    this.status('stopped');
    document.body.dataset.failed = '1';
    console.error('carnival: ' + lines.join('; '));
  },
  ended(fpsText) {
    this.playing = false;
    element('fps').textContent = fpsText;
    this.show('end', true);
    this.status('the show has ended');
    element('again').focus();
  },
  benchProgress(done, total) { this.status('bench: ' + done + ' of ' + total + ' frames'); },
  benchDone(text) {
    this.status(text);
    console.log(text);
    document.body.dataset.bench = text;
  },
};

function call(name, returnType, argTypes, args) {
  try {
    return Module.ccall(name, returnType, argTypes, args);
  } catch (e) {
    // A fatal error ends the program after the page has shown its message.
    if (!(e && e.name === 'ExitStatus')) page.fail(name + ': ' + e);
    return null;
  }
}

function play(sound) {
  page.show('start', false);
  page.show('end', false);
  if (sound) audio.prepare();
  page.playing = true;
  page.status(sound ? 'playing with sound' : 'playing without sound');
  element('frame').focus();
  call('web_play', null, ['number', 'number'], [page.program, sound ? 1 : 0]);
}

function offerStart() {
  page.show('start', true);
  page.status('ready');
  element('play-sound').onclick = () => play(true);
  element('play-quiet').onclick = () => play(false);
  element('again').onclick = () => offerStart();
}

document.addEventListener('keydown', (event) => {
  if (page.failed) return;
  if (page.playing && (event.key === 'Escape' || event.key === 'F12')) {
    event.preventDefault();
    call('web_request_ending', null, ['number'], [page.program]);
  } else if (!element('start').hidden && !page.playing) {
    if (event.key === 'Enter' || event.key === ' ') play(true);
    else if (event.key === 'n' || event.key === 'N') play(false);
    else return;
    event.preventDefault();
  }
});

async function fetchData() {
  const list = await fetch('data/files.txt');
  if (!list.ok) throw new Error('data/files.txt: ' + list.status + ' ' + list.statusText);
  const names = (await list.text()).split('\n').filter((name) => name.length > 0);
  Module.FS.mkdir('/data');
  await Promise.all(names.map(async (name) => {
    try {
      const response = await fetch('data/' + name);
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      Module.FS.writeFile('/data/' + name, new Uint8Array(await response.arrayBuffer()));
    } catch (e) {
      page.problems.push('data/' + name + ' could not be loaded: ' + e.message);
    }
  }));
}

function meter() {
  audio.measure();
  requestAnimationFrame(meter);
}

async function start() {
  page.program = call('web_page_create', 'number', [], []);
  if (!page.program) return;
  page.status('loading the data...');
  try {
    await fetchData();
  } catch (e) {
    page.fail(e.message);
    return;
  }
  if (query.has('at') && query.has('paused')) {
    const endingAt = query.has('ending-at') ? Number(query.get('ending-at')) : -1;
    page.status('drawing the moment...');
    const shown = call('web_hold', 'number', ['number', 'number', 'number'],
      [page.program, Number(query.get('at')), endingAt]);
    if (shown === 1) {
      page.status('held at ' + query.get('at') + ' s' + (endingAt >= 0 ? ', ending begun at ' + endingAt + ' s' : ''));
      document.body.dataset.ready = '1';
    } else if (shown === 0) {
      page.fail('the show closed before the time asked for');
    }
  } else if (query.has('bench')) {
    page.status('bench: starting');
    call('web_bench', null, ['number'], [page.program]);
  } else {
    offerStart();
  }
}

var Module = {
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: start,
};

// The script comes after the page's elements, and before the program, which calls start when it is ready.
page.canvas = element('frame');
page.context = page.canvas.getContext('2d');
fitCanvas();
window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);
element('full').onclick = () => element('stage').requestFullscreen();
requestAnimationFrame(meter);
