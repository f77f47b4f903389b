# A typed caller's module, which mypy --strict accepts.
import julia_letters

text: str = julia_letters.picture(1797903812)
now: int = julia_letters.current_second()
version: str = julia_letters.__version__
print(text + julia_letters.picture(now) + version)
