// The browser's side of the preference store (linked with --js-library).
// The database is read before the game's main starts (a run dependency), so
// the store opens without waiting; each frame's changes then go to IndexedDB
// in one readwrite transaction, which lands whole or not at all. A database
// holding records the game did not write is copied to a database of its own
// ("<name>.damaged-<stamp>"), deleted and started afresh.
// Module['preferenceDatabase'] names the database (default "paddlenova").
// Names that are stored or handed to C++ as JSON are quoted, so that a
// minifying build keeps them.

var LibraryPaddleNovaPreferences = {
  // Text handed to C++, which frees it.
  $PnText__deps: ['malloc'],
  $PnText: function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var bytes = _malloc(size);
    stringToUTF8(text, bytes, size);
    return bytes;
  },

  $PnPrefs__postset: 'addOnPreRun(PnPrefs.preload);',
  $PnPrefs: {
    STORE: 'preferences',
    name: 'paddlenova',
    db: null,
    // 'ok', 'set-aside' (until the store has said so once) or 'unavailable'.
    state: 'unavailable',
    detail: 'the page has not read it',
    aside: '',
    records: new Map(),  // key -> {'t': type tag, 'v': value}: the database as it will be
    failure: '',         // why the database takes no more writes
    pending: 0,          // transactions not finished yet
    abandoned: false,    // the game started without the database: it stays unused
    WAIT_MS: 10000,

    preload: function() {
      if (Module['preferenceDatabase']) PnPrefs.name = String(Module['preferenceDatabase']);
      addRunDependency('paddlenova-preferences');
      var started = false;
      var start = function() {
        if (started) return;
        started = true;
        clearTimeout(timer);
        removeRunDependency('paddlenova-preferences');
      };
      // A database that never answers must not keep the game from starting.
      var timer = setTimeout(function() { PnPrefs.giveUp('IndexedDB did not answer in time', start); },
                             PnPrefs.WAIT_MS);
      PnPrefs.open(true, start);
    },

    // The game starts in memory; a late answer of the database is let go.
    giveUp: function(why, done) {
      PnPrefs.abandoned = true;
      PnPrefs.unavailable(why, done);
    },

    reason: function(error) {
      if (!error) return 'unknown error';
      return error.name ? error.name + ': ' + error.message : String(error);
    },

    unavailable: function(why, done) {
      PnPrefs.db = null;
      PnPrefs.state = 'unavailable';
      PnPrefs.detail = why;
      PnPrefs.records = new Map();
      done();
    },

    // Opens (creating when absent) and reads every record. `maySetAside`:
    // a damaged database may be kept aside (not again after doing so).
    open: function(maySetAside, done) {
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB)
          return PnPrefs.unavailable('this browser keeps no IndexedDB', done);
        request = indexedDB.open(PnPrefs.name, 1);
      } catch (e) {
        return PnPrefs.unavailable(PnPrefs.reason(e), done);
      }
      request.onupgradeneeded = function(event) {
        if (event.oldVersion === 0) request.result.createObjectStore(PnPrefs.STORE);
      };
      // A newer database (VersionError) or one the browser cannot read is
      // left as it is.
      request.onerror = function(event) {
        event.preventDefault();
        PnPrefs.unavailable(PnPrefs.reason(request.error), done);
      };
      request.onsuccess = function() { PnPrefs.readAll(request.result, maySetAside, done); };
    },

    readAll: function(db, maySetAside, done) {
      var names = Array.prototype.slice.call(db.objectStoreNames);
      var raw = [];
      var finish = function() {
        var problem = PnPrefs.problem(names, raw);
        if (!problem) return PnPrefs.attach(db, raw, done);
        if (maySetAside) return PnPrefs.setAside(db, raw, problem, done);
        db.close();
        PnPrefs.unavailable(problem, done);
      };
      if (names.length === 0) return finish();
      var tx;
      try {
        tx = db.transaction(names, 'readonly');
      } catch (e) {
        db.close();
        return PnPrefs.unavailable(PnPrefs.reason(e), done);
      }
      names.forEach(function(store) {
        tx.objectStore(store).openCursor().onsuccess = function(event) {
          var cursor = event.target.result;
          if (!cursor) return;
          raw.push({'store': store, 'key': cursor.key, 'value': cursor.value});
          cursor.continue();
        };
      });
      tx.oncomplete = finish;
      tx.onabort = function() {
        db.close();
        PnPrefs.unavailable(PnPrefs.reason(tx.error), done);
      };
    },

    // Why the records are not a store the game wrote, or '' when they are.
    // A record of the right shape with a type or value the game does not
    // know is for the store to skip, as on the desktop.
    problem: function(names, raw) {
      if (names.indexOf(PnPrefs.STORE) < 0) return 'it holds no preferences';
      for (var i = 0; i < raw.length; ++i) {
        var r = raw[i];
        if (r['store'] !== PnPrefs.STORE) continue;
        var v = r['value'];
        var shaped = typeof r['key'] === 'string' && v !== null && typeof v === 'object' &&
                     typeof v['t'] === 'number' && Number.isInteger(v['t']) &&
                     (typeof v['v'] === 'number' || typeof v['v'] === 'string' || v['v'] === null);
        if (!shaped) {
          var key = String(r['key']);
          if (key.length > 40) key = key.slice(0, 40) + '...';
          return 'the record "' + key + '" is not one the game wrote';
        }
      }
      return '';
    },

    attach: function(db, raw, done) {
      if (PnPrefs.abandoned) {
        db.close();
        return done();
      }
      db.onversionchange = function() {
        // Another page of the game is replacing the database: let it.
        db.close();
        if (PnPrefs.db === db) {
          PnPrefs.db = null;
          PnPrefs.failure = 'another page of the game took the database over';
        }
      };
      PnPrefs.db = db;
      PnPrefs.state = 'ok';
      PnPrefs.detail = '';
      PnPrefs.records = new Map();
      raw.forEach(function(r) {
        if (r['store'] === PnPrefs.STORE) PnPrefs.records.set(r['key'], r['value']);
      });
      done();
    },

    stamp: function() {
      var d = new Date();
      var two = function(n) { return (n < 10 ? '0' : '') + n; };
      return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' + two(d.getHours()) +
             two(d.getMinutes()) + two(d.getSeconds());
    },

    // A database name not taken yet: base, base-2, base-3...
    freeName: function(base, done) {
      if (!indexedDB.databases) return done(base);
      indexedDB.databases().then(function(list) {
        var taken = {};
        list.forEach(function(d) { taken[d.name] = true; });
        var name = base;
        for (var n = 2; taken[name]; ++n) name = base + '-' + n;
        done(name);
      }, function() { done(base); });
    },

    // Copies every record to a database of its own, then starts afresh. Until
    // the copy has landed the damaged database stays as it is.
    setAside: function(db, raw, why, done) {
      var fail = function(error) {
        db.close();
        PnPrefs.unavailable('it cannot be read (' + why + ') and could not be kept aside: ' +
                            PnPrefs.reason(error), done);
      };
      PnPrefs.freeName(PnPrefs.name + '.damaged-' + PnPrefs.stamp(), function(asideName) {
        var request = indexedDB.open(asideName, 1);
        request.onupgradeneeded = function() {
          request.result.createObjectStore('records', {'autoIncrement': true});
        };
        request.onerror = function(event) {
          event.preventDefault();
          fail(request.error);
        };
        request.onsuccess = function() {
          var aside = request.result;
          var tx = aside.transaction('records', 'readwrite');
          try {
            raw.forEach(function(r) { tx.objectStore('records').add(r); });
          } catch (e) {
            aside.close();
            return fail(e);
          }
          tx.onabort = function() {
            aside.close();
            fail(tx.error);
          };
          tx.oncomplete = function() {
            aside.close();
            db.close();
            var removal = indexedDB.deleteDatabase(PnPrefs.name);
            removal.onerror = function(event) {
              event.preventDefault();
              PnPrefs.unavailable('it cannot be read (' + why + '); kept as ' + asideName +
                                  ' but not removed: ' + PnPrefs.reason(removal.error), done);
            };
            removal.onblocked = function() {
              // Another page of the game still has it open; the removal ends
              // when that page lets go, this page plays on in memory.
              PnPrefs.giveUp('it cannot be read (' + why + '); kept as ' + asideName +
                             ' while another page of the game still has it open', done);
            };
            removal.onsuccess = function() {
              PnPrefs.open(false, function() {
                if (PnPrefs.state === 'ok') {
                  PnPrefs.state = 'set-aside';
                  PnPrefs.detail = why;
                  PnPrefs.aside = asideName;
                }
                done();
              });
            };
          };
        };
      });
    },
  },

  pn_prefs_load__deps: ['$PnPrefs', '$PnText'],
  pn_prefs_load: function() {
    var records = [];
    PnPrefs.records.forEach(function(value, key) { records.push([key, value['t'], value['v']]); });
    var out = {'state': PnPrefs.state, 'detail': PnPrefs.detail, 'aside': PnPrefs.aside, 'records': records};
    if (PnPrefs.state === 'set-aside') PnPrefs.state = 'ok';
    return PnText(JSON.stringify(out));
  },

  pn_prefs_commit__deps: ['$PnPrefs', '$PnText'],
  pn_prefs_commit: function(changesText) {
    if (PnPrefs.failure) return PnText(PnPrefs.failure);
    if (!PnPrefs.db) return PnText('the database is not open');
    var changes, tx;
    try {
      changes = JSON.parse(UTF8ToString(changesText));
      tx = PnPrefs.db.transaction(PnPrefs.STORE, 'readwrite', {'durability': 'strict'});
      var store = tx.objectStore(PnPrefs.STORE);
      changes.forEach(function(c) {
        if (c.length === 3)
          store.put({'t': c[1], 'v': c[2]}, c[0]);
        else
          store.delete(c[0]);
      });
    } catch (e) {
      try {
        if (tx) tx.abort();
      } catch (ignored) {
      }
      return PnText(PnPrefs.reason(e));
    }
    PnPrefs.pending++;
    tx.oncomplete = function() { PnPrefs.pending--; };
    tx.onabort = function() {
      PnPrefs.pending--;
      if (!PnPrefs.failure) PnPrefs.failure = 'a frame was not saved: ' + PnPrefs.reason(tx.error);
    };
    // The page's copy follows at once, for a reopening before the end.
    changes.forEach(function(c) {
      if (c.length === 3)
        PnPrefs.records.set(c[0], {'t': c[1], 'v': c[2]});
      else
        PnPrefs.records.delete(c[0]);
    });
    return 0;
  },

  pn_prefs_name__deps: ['$PnPrefs', '$PnText'],
  pn_prefs_name: function() { return PnText('IndexedDB "' + PnPrefs.name + '"'); },

  // Transactions still running: 0 once every committed frame has landed.
  pn_prefs_pending__deps: ['$PnPrefs'],
  pn_prefs_pending: function() { return PnPrefs.pending; },
};

mergeInto(LibraryManager.library, LibraryPaddleNovaPreferences);
