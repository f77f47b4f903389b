# A caller's mistakes, which mypy --strict refuses, each on its line.
import julia_letters

julia_letters.picture("5")
second: str = julia_letters.current_second()
length: int = julia_letters.picture(5)
