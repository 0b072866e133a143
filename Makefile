# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands: `make run` and `make test`. Both install what is missing first.
BUILD   ?= build
BUILD_SAN ?= build-san
CMAKE   ?= cmake
PACKAGES = cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n \
           libqcustomplot-dev fonts-liberation libgtest-dev libgmock-dev \
           libbenchmark-dev python3 \
           libwmf-bin fonts-urw-base35 emf2svg \
           librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian \
           poppler-utils libcups2-dev

.PHONY: deps configure build run test test-san bench package clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  echo "Installing:$$missing"; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	$(CMAKE) -S . -B $(BUILD) -G Ninja

configure: deps $(BUILD)/build.ninja

build: configure
	$(CMAKE) --build $(BUILD)

# Running needs the application only, not the test suites.
run: configure
	$(CMAKE) --build $(BUILD) --target vantrel
	cd data && ../$(BUILD)/app/vantrel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# Every library, the program and every test again, in a folder of their own,
# with AddressSanitizer and UndefinedBehaviorSanitizer.
$(BUILD_SAN)/build.ninja:
	$(CMAKE) -S . -B $(BUILD_SAN) -G Ninja -DVANTREL_SANITIZE=ON -DVANTREL_BENCH=OFF -DVANTREL_PCH=OFF

test-san: deps $(BUILD_SAN)/build.ninja
	$(CMAKE) --build $(BUILD_SAN)
	cd $(BUILD_SAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The Debian package, vantrel_<version>_amd64.deb, in this folder; lintian
# checks it: an error or a warning fails.
package: configure
	$(CMAKE) --build $(BUILD) --target vantrel vantrel_documents
	rm -f $(BUILD)/package/vantrel_*.deb
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/package/vantrel_*.deb .
	lintian --fail-on error,warning vantrel_*.deb

bench: build
	$(BUILD)/bench/txttable_bench
	$(BUILD)/bench/startup_bench
	if command -v xvfb-run >/dev/null; then xvfb-run -a $(BUILD)/bench/startup_bench; fi
	if command -v xvfb-run >/dev/null; then xvfb-run -a $(BUILD)/bench/opening_bench; \
	else $(BUILD)/bench/opening_bench; fi
	cd data && QT_QPA_PLATFORM=offscreen $(abspath $(BUILD))/bench/explore_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/chooser_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/molarmass_bench
	cd data && QT_QPA_PLATFORM=offscreen $(abspath $(BUILD))/bench/heatswitch_bench

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
