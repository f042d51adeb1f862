# make run   builds and starts Vinylary! in the working folder run/
# make test  builds and runs every test
# make fuzz  builds the libFuzzer targets of fuzz/ and runs each for FUZZ_SECONDS
# make install [PREFIX=/usr/local]  installs the program, its data files and its man page
# make deb   builds the Debian package vinylary_<version>_<arch>.deb
# make screenshots  draws the pictures of the README's guide into doc/screens/
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
PACKAGES   := cmake g++ make libncurses-dev libgtest-dev libbenchmark-dev libcsv-dev tmux strace \
              dpkg-dev lintian \
              pkg-config libcairo2-dev libpango1.0-dev libpaper-dev fonts-dejavu-core \
              poppler-utils chromium python3 \
              libtag1-dev libicu-dev sox lame vorbis-tools opus-tools

.PHONY: all build run test test-sanitize bench deps fuzz-deps fuzz-build fuzz clean install deb screenshots

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

# clang and its libFuzzer runtime, installed like the other packages when missing.
fuzz-deps: deps
	@missing=""; \
	command -v clang++ >/dev/null 2>&1 || missing="clang"; \
	if [ -z "$$missing" ]; then \
	  rt=$$(clang++ -print-file-name=libclang_rt.fuzzer-$$(uname -m).a); \
	  [ -f "$$rt" ] || missing="libclang-rt-$$(clang++ -dumpversion | cut -d. -f1)-dev"; \
	fi; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages: $$missing"; \
	    echo "Install them with: sudo apt-get install $$missing"; exit 1; \
	  fi; \
	fi; \
	if ! command -v clang++ >/dev/null 2>&1 || \
	   [ ! -f "$$(clang++ -print-file-name=libclang_rt.fuzzer-$$(uname -m).a)" ]; then \
	  $(MAKE) --no-print-directory fuzz-deps; \
	fi

fuzz-build: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVY_FUZZ=ON -DVY_TESTS=OFF -DVY_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each target starts from the seeds in fuzz/corpus/<name>/ and tests/data/<name>/ and
# keeps what it learns in $(FUZZ_BUILD)/corpus/<name>/; a finding stops the run and is
# left in $(FUZZ_BUILD)/findings/.
fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/findings
	@for target in $(FUZZ_BUILD)/bin/*_fuzz; do \
	  name=$$(basename $$target _fuzz); \
	  corpus=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$corpus; \
	  seeds=""; \
	  for d in fuzz/corpus/$$name tests/data/$$name; do [ -d $$d ] && seeds="$$seeds $$d"; done; \
	  echo "== $$name: $(FUZZ_SECONDS) s"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/findings/$$name- $$corpus $$seeds \
	    2>$(FUZZ_BUILD)/$$name.log || { tail -n 40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units|^stat::new_units_added' $(FUZZ_BUILD)/$$name.log; \
	done

$(BUILD)/Makefile: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its data files: the tests and benchmarks are built by make test.
run: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target vinylary
	@mkdir -p run
	@[ -f run/DEMO.VYD ] || cp data/DEMO.VYD run/ 2>/dev/null || true
	cd run && ../$(BUILD)/bin/vinylary $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVY_SANITIZE=ON -DVY_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

# The pictures of the README's first-use guide, drawn by the program's own screen model.
screenshots: build
	$(BUILD)/bin/vinylary_screenshots doc/screens

# The Debian package vinylary_<version>_<arch>.deb, in the working folder.
deb: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target vinylary
	cd $(BUILD) && cpack -G DEB -B "$(CURDIR)/$(BUILD)/deb"
	cp $(BUILD)/deb/vinylary_*.deb .
	@ls -1 vinylary_*.deb

bench: build
	$(BUILD)/bin/vinylary_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
