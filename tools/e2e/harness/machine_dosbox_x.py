class Referee:
    name = "dosbox-x"
    label = "DOSBox-X"

    def missing(self, options):
        return "not yet"
